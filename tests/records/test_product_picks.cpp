// The text form in which the product picker hands its multi-select picks
// to the sales grid: written and read back, and texts of another form.

#include "records/ProductPicks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ProductPicks, RoundTripAndMalformedTexts)
{
    const QList<ProductPick> picks = {{12, u"샴푸 500ml"_s, u"2"_s}, {7, u"O'Neil, 린스"_s, u"1.5"_s},
                                      {3, u"커트"_s, QString()}};
    const QString text = FormatProductPicks(picks);
    EXPECT_TRUE(text.startsWith(QChar(u'\0')));
    EXPECT_EQ(text.count(QChar(u'\0')), 9) << "three fields per pick, no terminator";
    EXPECT_EQ(ParseProductPicks(text), picks);

    const QString wire = QString(QChar(u'\0')) + u"5"_s + QChar(u'\0') + u"펌"_s + QChar(u'\0');
    EXPECT_EQ(ParseProductPicks(wire), (QList<ProductPick>{{5, u"펌"_s, QString()}}));
    for (const QString &bad : {QString(), u"5"_s, wire + QChar(u'\0'), QString(QChar(u'\0')) + u"x\0a\0b"_s})
        EXPECT_TRUE(ParseProductPicks(bad).isEmpty());
}
