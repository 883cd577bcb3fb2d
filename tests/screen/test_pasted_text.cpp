// Pasted text on the real display, pasted with Ctrl+V through the X server
// as a user pastes it: a NUL or another character no box can show is
// refused whole at the box or the grid cell with a message, the box keeping
// what it held; an over-long paste ends at the box's limit, and a cell
// refuses a name to look up past a name's size, the cell getting its old
// text back and the line staying as stored. A text cell (the memo of the
// three entry grids) cuts an over-long paste to its column's size by the
// boxes' rule, with their length message, and stores the rest.

#include "tests/screen/ScreenFixture.h"

#include "counter/SalesColumns.h"
#include "frames/EditBoxes.h"
#include "screenkit/HCText.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RealDisplay.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <ostream>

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
        return WaitFor([&] { return msg.boxes().size() >= count; }) && msg.boxes().size() == count;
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

namespace {

// A memo pasted into a stored line's memo cell of each entry grid: what it
// pastes, and what the cell keeps (its column holds 255 bytes by the boxes'
// rule, a Hangul syllable 2).
struct MemoCase {
    const char *name;
    EntryWindow window;
    QString pasted;
    QString kept;
    QString told;
};

void PrintTo(const MemoCase &c, std::ostream *os)
{
    *os << c.name;
}

const MemoCase kMemoCases[] = {
    {"SalesHangul", EntryWindow::Sales, QString(10000, u'메'), QString(127, u'메'),
     u"현재입력된 길이는 20000이며,\r\n최대입력 길이는 255입니다."_s},
    {"SalesLatin", EntryWindow::Sales, QString(10000, u'm'), QString(255, u'm'),
     u"현재입력된 길이는 10000이며,\r\n최대입력 길이는 255입니다."_s},
    {"ReservationsHangul", EntryWindow::Reservations, QString(10000, u'메'), QString(127, u'메'),
     u"현재입력된 길이는 20000이며,"_s},
    {"PurchasesHangul", EntryWindow::Purchases, QString(10000, u'메'), QString(127, u'메'),
     u"현재입력된 길이는 20000이며,"_s},
    // Within the column: stored whole, nothing said.
    {"PurchasesFits", EntryWindow::Purchases, QString(127, u'메') + u'm', QString(127, u'메') + u'm', QString()},
};

class PastedMemo : public PastedText, public ::testing::WithParamInterface<MemoCase>
{
};

} // namespace

TEST_P(PastedMemo, AnOverLongMemoIsCutToItsColumnWithTheLengthMessageAndStored)
{
    const MemoCase &c = GetParam();
    ASSERT_TRUE(recordtest::insertProduct(3, u"Shampoo"_s, true, 0, 0));
    EntryScreen screen;
    int code = 0;
    switch (c.window) {
    case EntryWindow::Sales:
        code = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000);
        break;
    case EntryWindow::Reservations:
        code = storedReservation(kim);
        break;
    case EntryWindow::Purchases:
        code = ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 2, 5000);
        break;
    }
    ASSERT_GT(code, 0);
    screen.which = c.window;
    ASSERT_TRUE(recordtest::exec(u"UPDATE "_s + screen.table() + u" SET 메모 = '단골' WHERE "_s + screen.codeField()
                                     + u" = ?"_s,
                                 {code}));
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, screen, 2));
    const int row = screen.rowOfLine(code);
    ASSERT_GT(row, 0);
    const auto storedMemo = [&] {
        return recordtest::scalar(u"SELECT 메모 FROM "_s + screen.table() + u" WHERE "_s + screen.codeField()
                                      + u" = ?"_s,
                                  {code})
            .toString();
    };
    const QStringList line = screen.storedLine(code);

    screen.grid->setFocus();
    screen.grid->SetActiveCell(screen.memoCol(), row);
    SettleEvents();
    msg.clear();
    if (!c.told.isEmpty())
        msg.expect(u"MsgInfo"_s, u"최대입력길이를 넘었습니다."_s);

    ASSERT_TRUE(paste(c.pasted));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return storedMemo() != u"단골"_s; }, 5000)) << "nothing stored";
    SettleEvents();

    const int told = c.told.isEmpty() ? 0 : 1;
    ASSERT_EQ(msg.boxes().size(), told);
    if (told) {
        EXPECT_TRUE(msg.boxes().at(0).text.contains(c.told)) << msg.boxes().at(0).text.toStdString();
    }
    EXPECT_EQ(storedMemo(), c.kept);
    EXPECT_EQ(screen.grid->GetText(screen.memoCol(), row), c.kept);
    // Nothing else of the line changed.
    const QStringList now = screen.storedLine(code);
    ASSERT_EQ(now.size(), line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!line[i].startsWith(u"메모="_s) && !line[i].startsWith(u"최종수정일="_s)) {
            EXPECT_EQ(now[i], line[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, PastedMemo, ::testing::ValuesIn(kMemoCases),
                         [](const auto &info) { return std::string(info.param.name); });
