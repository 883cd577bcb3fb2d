// Pasted text on the real display, pasted with Ctrl+V through the X server
// as a user pastes it: a NUL or another character no box can show is
// refused whole at the box or the grid cell with a message, the box keeping
// what it held; an over-long paste ends at the box's limit, and a cell
// refuses it (a name to look up past a name's size, a memo past its
// column), the cell getting its old text back and the line staying as
// stored.

#include "tests/screen/ScreenFixture.h"

#include "counter/SalesColumns.h"
#include "frames/EditBoxes.h"
#include "screenkit/HCText.h"
#include "tests/testkit/RealDisplay.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PastedText : public ScreenTest
{
protected:
    void TearDown() override
    {
        window.reset();
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    // Puts the text on the clipboard and pastes it where the focus is.
    static bool paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        return RealKeys::click(Qt::Key_V, Qt::ControlModifier);
    }

    // A window with the memo box of the edit dialogs (50 bytes) above a
    // plain box, shown and active.
    void showBoxes()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        memo = MakeTextBox(window.get(), u"HCTxtMemo"_s, 50, true);
        plain = new QLineEdit(window.get());
        layout->addWidget(memo);
        layout->addWidget(plain);
        ASSERT_TRUE(ShowAndActivate(window.get()));
    }

    static void focus(QLineEdit *box)
    {
        box->setFocus();
        ASSERT_TRUE(WaitFor([box] { return box->hasFocus(); }));
    }

    std::unique_ptr<QWidget> window;
    HCText *memo = nullptr;
    QLineEdit *plain = nullptr;

    // Every box shown until now has come (the refusal is told once the
    // box has finished its edit).
    bool boxesShown(qsizetype count)
    {
        return WaitFor([&] { return msg.boxes().size() >= count; }, 3000) && msg.boxes().size() == count;
    }
};

const QString kNulText = u"앞"_s + QChar(u'\0') + u"뒤"_s;

} // namespace

TEST_F(PastedText, ABoxRefusesAPastedControlOrBrokenCharacterAndKeepsItsText)
{
    showBoxes();
    const struct {
        const char *name;
        QString pasted;
        QString told;
    } cases[] = {
        {"NUL", kNulText, u"제어 문자"_s},
        {"escape", u"a\x1b[2Jb"_s, u"제어 문자"_s},
        {"a line break in a box of one line", u"첫 줄\n둘째 줄"_s, u"제어 문자"_s},
        {"half of a surrogate pair", u"a"_s + QChar(0xD800) + u"b"_s, u"깨진 문자"_s},
    };
    for (QLineEdit *box : {static_cast<QLineEdit *>(memo), plain}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(box == memo ? "the memo box" : "a plain box");
            box->setText(u"원래 내용"_s);
            focus(box);
            box->setCursorPosition(2);
            msg.clear();
            msg.expect(u"MsgInfo"_s, c.told);

            ASSERT_TRUE(paste(c.pasted));

            ASSERT_TRUE(boxesShown(1));
            EXPECT_EQ(box->text(), u"원래 내용"_s) << "the box keeps what it held";
        }
    }
    // A text of characters it can show is pasted as ever, tab included.
    msg.clear();
    plain->setText(QString());
    focus(plain);
    ASSERT_TRUE(paste(u"O'Brien\t100%"_s));
    EXPECT_EQ(plain->text(), u"O'Brien\t100%"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(PastedText, AnOverLongPasteEndsAtTheBoxesLimit)
{
    showBoxes();
    focus(memo);

    // 10,000 syllables: the box takes no more than its limit allows, and
    // leaving it cuts the text to 50 bytes after its message.
    msg.expect(u"MsgInfo"_s, u"최대입력길이를 넘었습니다."_s);
    ASSERT_TRUE(paste(QString(10000, u'가')));
    EXPECT_LE(memo->text().size(), 50);
    ASSERT_TRUE(RealKeys::click(Qt::Key_Tab));
    ASSERT_TRUE(boxesShown(1));
    EXPECT_EQ(memo->Text(), QString(25, u'가'));
    EXPECT_TRUE(plain->hasFocus());
}

TEST_F(PastedText, AGridCellRefusesAPastedNulAndAnOverLongPasteAndShowsTheStoredLine)
{
    using namespace SalesCol;
    const int code = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000);
    ASSERT_TRUE(recordtest::exec(u"UPDATE 매출 SET 메모 = '단골' WHERE 매출코드 = ?"_s, {code}));
    open();
    ASSERT_TRUE(ShowAndActivate(main));
    int row = 0;
    for (int r = 1; r <= list()->MaxRows(); ++r) {
        if (list()->GetText(SaleCode, r).toInt() == code)
            row = r;
    }
    ASSERT_GT(row, 0);
    const auto storedMemo = [code] {
        return recordtest::scalar(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {code}).toString();
    };
    const auto lines = [] { return recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(); };

    const struct {
        const char *name;
        int col;
        bool entryRow;
        QString pasted;
        QString told;
    } cases[] = {
        {"NUL in a stored line's memo", Memo, false, kNulText, u"제어 문자"_s},
        {"a memo past its column", Memo, false, QString(300, u'메'),
         u"[메모] 항목의 길이가 너무 깁니다. (입력된 길이 300자, 최대 255자)"_s},
        {"NUL in the entry row's customer", ClientName, true, u"김"_s + QChar(u'\0'), u"제어 문자"_s},
        {"a customer's name past a name's size", ClientName, true, QString(60, u'김'), u"최대입력길이를 넘었습니다."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int at = c.entryRow ? list()->MaxRows() : row;
        const QString before = list()->GetText(c.col, at);
        list()->setFocus();
        list()->SetActiveCell(c.col, at);
        SettleEvents();
        msg.clear();
        msg.expect(QString(), c.told);

        ASSERT_TRUE(paste(c.pasted));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));

        ASSERT_TRUE(boxesShown(1));
        EXPECT_EQ(list()->GetText(c.col, at), before) << "the cell shows what it held";
        EXPECT_EQ(storedMemo(), u"단골"_s) << "the line stays as stored";
        EXPECT_EQ(lines(), 1) << "no line was made";
    }
}
