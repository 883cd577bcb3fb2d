// What a grid cell shows of a text too wide for it: the whole text when it
// fits, a row of '#' for a figure (never its last digits), the start of any
// other text with an ellipsis; and which texts read as figures.

#include "platform/CellFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CellFit, FiguresAreRecognisedByTheirForm)
{
    const struct {
        QString text;
        bool figure;
    } cases[] = {
        {u"0"_s, true},
        {u"99,999,999"_s, true},
        {u"1,499,999,985,000"_s, true},
        {u"-15,000"_s, true},
        {u"+3"_s, true},
        {u"1,234.50"_s, true},
        {u".5"_s, true},
        {u"12.5%"_s, true},
        {u" 7 "_s, true},
        {u""_s, false},
        {u"-"_s, false},
        {u","_s, false},
        {u"김민지"_s, false},
        {u"010-1234-5678"_s, false},
        {u"2026-03-15"_s, false},
        {u"[합 계]"_s, false},
        {u"[주문소계: 50,000]"_s, false},
        {u"3개"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFigureText(c.text), c.figure) << c.text.toStdString();

    // A caption with its figure, which a total row reads whole.
    const struct {
        QString text;
        bool captioned;
    } captions[] = {
        {u"[주문소계: 50,000]"_s, true},
        {u"[주문소계: 922,337,203,685,477]"_s, true},
        {u"[주문소계: -2,000]"_s, true},
        {u"[주문소계: ]"_s, false},
        {u"[합 계]"_s, false},
        {u"[소 계]"_s, false},
        {u"50,000"_s, false},
        {u"김민지: 50,000"_s, false},
        {u"[2026-03-15: 50,000] 외"_s, false},
    };
    for (const auto &c : captions)
        EXPECT_EQ(IsCaptionedFigureText(c.text), c.captioned) << c.text.toStdString();
}

TEST(CellFit, ATextTooWideIsMarkedNeverCutToAnotherFigure)
{
    QFont font(u"NanumGothic"_s);
    font.setPixelSize(12);
    const QFontMetricsF fm(font);
    const QString big = u"1,499,999,985,000"_s;
    const QString name = u"프리미엄 케라틴 클리닉"_s;
    const qreal bigWidth = fm.horizontalAdvance(big);
    const qreal nameWidth = fm.horizontalAdvance(name);
    const qreal mark = fm.horizontalAdvance(u'#');
    ASSERT_GT(mark, 0);

    // Fits: the text itself, at its exact width and wider.
    for (const qreal width : {bigWidth, bigWidth + 40}) {
        EXPECT_EQ(FitCellText(big, fm, width, true), big);
        EXPECT_EQ(FitCellText(big, fm, width, false), big);
    }
    EXPECT_EQ(FitCellText(name, fm, nameWidth, false), name);
    EXPECT_EQ(FitCellText(QString(), fm, 0, true), QString());

    // A figure one pixel too wide down to no room at all: as many '#' as
    // fit, at least one, never any of its digits.
    for (const qreal width : {bigWidth - 1, bigWidth / 2, mark * 3, mark, qreal(1), qreal(0)}) {
        const QString shown = FitCellText(big, fm, width, true);
        SCOPED_TRACE(width);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown, QString(shown.size(), u'#'));
        if (width >= mark) {
            EXPECT_LE(fm.horizontalAdvance(shown), width);
            EXPECT_GT(fm.horizontalAdvance(shown + u'#'), width) << "room for one more mark";
        }
    }

    // Any other text keeps its start and ends in an ellipsis within the width.
    for (const qreal width : {nameWidth - 1, nameWidth / 2}) {
        const QString shown = FitCellText(name, fm, width, false);
        SCOPED_TRACE(width);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown), width);
    }
    EXPECT_EQ(FitCellText(name, fm, 0, false), QString(QChar(0x2026)));

    // Lines each on their own.
    EXPECT_EQ(FitCellText(big + u'\n' + u"15"_s, fm, fm.horizontalAdvance(u"15,000"_s), true),
              QString(FitCellText(big, fm, fm.horizontalAdvance(u"15,000"_s), true)) + u"\n15"_s);
}

// A cell as wide as what it showed shows it again, and a wider one shows at
// least as much: what the screen shows of a text is the least the paper
// shows when each column gets the room of its texts. On the screen's
// measures and on a printer's alike.
TEST(CellFit, AWiderCellShowsAtLeastAsMuch)
{
    QImage printer(1, 1, QImage::Format_Mono);
    printer.setDotsPerMeterX(qRound(1200 / 0.0254));
    printer.setDotsPerMeterY(qRound(1200 / 0.0254));
    QFont nanum(u"NanumGothic"_s, 9);
    nanum.setHintingPreference(QFont::PreferNoHinting);
    const struct {
        const char *name;
        QFontMetricsF metrics;
    } measures[] = {
        {"screen, NanumGothic", QFontMetricsF(QFont(u"NanumGothic"_s, 9))},
        {"screen, NanumGothicCoding", QFontMetricsF(QFont(u"NanumGothicCoding"_s, 9))},
        {"printer, NanumGothic", QFontMetricsF(nanum, &printer)},
    };
    const QString texts[] = {
        u"김수한무 거북이와 두루미 삼천갑자 동방삭 치치카포 사리사리센타"_s,
        u"다음 방문 때 염색 상담"_s,
        u"O'Brien 헤어 (본점)"_s,
        u"2026-12-15"_s,
    };
    for (const auto &m : measures) {
        SCOPED_TRACE(m.name);
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            const qreal whole = m.metrics.horizontalAdvance(text);
            const qreal step = std::max<qreal>(whole / 200, 0.25);
            QString before;
            for (qreal width = 0; width < whole; width += step) {
                const QString shown = FitCellText(text, m.metrics, width, false);
                ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << width;
                EXPECT_EQ(FitCellText(text, m.metrics, m.metrics.horizontalAdvance(shown), false), shown)
                    << "in the room of " << shown.toStdString();
                EXPECT_TRUE(shown.startsWith(before.chopped(std::min<qsizetype>(1, before.size()))))
                    << shown.toStdString() << " after " << before.toStdString() << " at " << width;
                before = shown;
            }
        }
    }
}

// A total's figure too wide for its cell is drawn whole in a smaller font:
// the font itself while it fits, else the largest step that fits, by the
// device's own measure (screen or printer), for fonts set in points or in
// pixels and for texts of several lines.
TEST(CellFit, AWholeTextGetsAFontSmallEnoughForItsRoom)
{
    const QImage printerLike = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    QFont points(u"NanumGothic"_s);
    points.setPointSizeF(9);
    points.setBold(true);
    QFont pixels(u"NanumGothic"_s);
    pixels.setPixelSize(12);
    const struct {
        const char *what;
        QFont font;
        const QPaintDevice *device;
    } fonts[] = {{"points on the screen", points, nullptr},
                 {"points on a printer", points, &printerLike},
                 {"pixels on the screen", pixels, nullptr}};
    for (const auto &f : fonts) {
        SCOPED_TRACE(f.what);
        const auto metricsOf = [&f](const QFont &font) {
            return f.device ? QFontMetricsF(font, f.device) : QFontMetricsF(font);
        };
        for (const QString &text : {u"100,000,120"_s, u"12,661"_s, u"1,500,000,120,000"_s, u"12,661\n3"_s}) {
            SCOPED_TRACE(text.toStdString());
            qreal whole = 0;
            for (const QString &line : text.split(u'\n'))
                whole = std::max(whole, metricsOf(f.font).horizontalAdvance(line));
            ASSERT_GT(whole, 0);
            // Room enough: the font itself.
            EXPECT_EQ(WholeTextFont(text, f.font, whole, metricsOf), f.font);
            EXPECT_EQ(WholeTextFont(text, f.font, whole + 30, metricsOf), f.font);
            for (const double share : {0.9, 0.66, 0.4}) {
                SCOPED_TRACE(share);
                const qreal room = whole * share;
                const QFont fitted = WholeTextFont(text, f.font, room, metricsOf);
                qreal width = 0;
                for (const QString &line : text.split(u'\n'))
                    width = std::max(width, metricsOf(fitted).horizontalAdvance(line));
                EXPECT_LE(width, room) << "it fits";
                EXPECT_GT(width, room * 0.8) << "no smaller than it needs";
                EXPECT_EQ(fitted.family(), f.font.family());
                EXPECT_EQ(fitted.bold(), f.font.bold());
            }
        }
    }
}
