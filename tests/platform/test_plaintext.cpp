// The shared text forms: blanks-only trimming and plain decimal numbers.

#include "platform/PlainText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PlainText, TrimBlanksRemovesOnlyOuterBlanks)
{
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {u"  누리빗 미용실  "_s, u"누리빗 미용실"_s},   // inner blanks stay
        {u"\t코드 "_s, u"\t코드"_s},                    // a tab is the user's own
        {u" 이름\n"_s, u"이름\n"_s},
        {u"\u3000가\u3000"_s, u"\u3000가\u3000"_s},    // full-width blanks stay
        {u"     "_s, QString()},
        {QString(), QString()},
        {u"x"_s, u"x"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrimBlanks(c.text), c.expected) << c.text.toStdString();
}

TEST(PlainText, DecimalTextIsPlainAndRoundedToTheGivenPlaces)
{
    struct Case {
        double value;
        int places;
        QString expected;
    };
    const Case cases[] = {
        {1234.5, 6, u"1234.5"_s},
        {15, 6, u"15"_s},
        {100, 10, u"100"_s},                  // zeros before the point stay
        {100, 0, u"100"_s},                   // no point: nothing is cut
        {-0.25, 6, u"-0.25"_s},
        {-0.0, 6, u"0"_s},
        {-0.0000001, 6, u"0"_s},              // rounds to a negative zero
        {0.1 + 0.2, 10, u"0.3"_s},
        {1234567.891, 2, u"1234567.89"_s},
        {0.0000123456789, 10, u"0.0000123457"_s},
        {1e20, 6, u"100000000000000000000"_s}, // never an exponent
        {-12000, 6, u"-12000"_s},             // no grouping
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecimalText(c.value, c.places), c.expected) << c.value << " places " << c.places;
}
