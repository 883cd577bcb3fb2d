// The customer windows driven as the shop owner drives them: keys into the
// list, the dialog and the picker, and what lands in the grid and the
// database; the screen kit's search and quick add with the real windows.

#include "masterdata/FrmClient.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/FrmClientSub.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/PrintRecorder.h"
#include "records/CClient.h"
#include "records/modAdoDB.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modRecordSearch.h"
#include "shell/Globals.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"
#include "tests/testkit/ZipArchive.h"
#include "tests/testkit/RecordFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tests count how often this float message appears to learn how many saves went through, since a
// save shows no message box.
const QString kSaved = u"자료가 저장되었습니다."_s;

using recordtest::scalar;

// A print component that draws on a recorder instead of the printer.
class RecordingPrinter : public SpreadPrinter
{
public:
    // Keeps the arguments that identify the print, ignores the four margin values, and lays the
    // grid out on the recorder. Returning true tells the caller the print succeeded, so the list
    // goes on as after a real print.
    bool PrintSpread(QTableView *grid, const QString &formName, const QString &title, const QString &shopLine,
                     const QString &subTitle, int orientation, double, double, double, double,
                     int printedRows) override
    {
        // The orientation is stored as text so that a whole call compares as one QStringList; the
        // list test expects "2" for its landscape print.
        calls << QStringList{formName, title, shopLine, subTitle, QString::number(orientation)};
        // Drawing on the recorder lets a test look up where a cell text landed, including its
        // page.
        LayoutSpread(recorder, grid, title, shopLine, subTitle, printedRows);
        return true;
    }
    // One entry per PrintSpread call, in call order.
    QList<QStringList> calls;
    PrintRecorder recorder;
};

// An entry window that adds customers on the spot, as the sales grid does.
class Opener : public QWidget, public IOpener, public IClientReceiver
{
public:
    // The dialog calls this back after a save. Only an add records the new code and name in the
    // opener's fields, while calls counts adds and edits alike, so a test can tell that a refused
    // save called back nothing.
    void LinkUpdateClient(CClient &record, bool bAdd) override
    {
        if (bAdd) {
            m_lNewAddedCode = record.fldCode();
            m_sNewAddedName = record.fldName();
        }
        ++calls;
    }
    int calls = 0;
};

class ClientWindows : public MasterDataWindowTest
{
protected:

    // Writes a customer straight through CClient, without any window, and returns the code the
    // save assigned. Kind 1 makes a supplier, which the list shows only under the supplier option.
    // EXPECT_TRUE is used because gtest's ASSERT macros cannot appear in a function that returns a
    // value.
    static int add(const QString &name, int kind = 0, int level = 0, const QString &tel = QString(),
                   Money balance = {})
    {
        CClient c;
        c.setFldName(name);
        c.setFldShortName(name);
        c.setFldSection(kind);
        c.setFldLevel(level);
        c.setFldTel1(tel);
        c.setFldMoneyLeftBegin(balance);
        EXPECT_TRUE(c.Save(true));
        return c.fldCode();
    }

    // The dialog in add mode for an entry window, shown and active.
    static bool showForAdding(FrmClientSub &dlg, Opener &opener)
    {
        // Mode 1 is add mode, and the opener set here is the object the dialog calls back after
        // saving.
        dlg.setMode(1);
        dlg.setCallForm(&opener);
        dlg.show();
        dlg.activateWindow();
        // Key clicks and focus checks depend on the window being active, so callers assert on this
        // result.
        return QTest::qWaitForWindowActive(&dlg);
    }
    static void key(QWidget *w, Qt::Key k)
    {
        // Focus is set first because the windows act on keys by what has focus; a keyClick alone
        // would not move it.
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, k);
    }
    // Hangul goes in as the box's text; leaving the box runs its rules.
    static void typeAndLeave(QWidget *box, const QString &text)
    {
        box->setFocus(Qt::OtherFocusReason);
        // HCText's own setText runs when the box is one; the byte-limit test calls
        // QLineEdit::setText on purpose to bypass it.
        if (auto *hc = qobject_cast<HCText *>(box))
            hc->setText(text);
        else
            static_cast<QLineEdit *>(box)->setText(text);
        // Losing focus is what runs the box's rules, such as the short name following the name or
        // a telephone number being formatted.
        box->clearFocus();
    }

    std::unique_ptr<FrmClient> openList()
    {
        // The unique_ptr closes the list when the test ends.
        auto list = std::make_unique<FrmClient>();
        list->show();
        list->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(list.get()));
        // Lets the list finish loading its rows before the caller reads the grid.
        SettleEvents();
        return list;
    }
};

TEST_F(ClientWindows, ListByKindAndLevelFindNextExportAndPrint)
{
    // Only this customer has a telephone and an opening balance; its 15000 shows as 15,000 in
    // column 7.
    const int a = add(u"홍길동"_s, 0, 0, u"010-1234-5678"_s, Money::fromWon(15000));
    add(u"김길동"_s, 0, 1);
    add(u"박영희"_s);
    add(u"대한상사"_s, 1);

    auto list = openList();
    SpreadGrid *grid = list->spList();
    // Only customers of kind 0 are listed, in the order they were added; the supplier is left out.
    EXPECT_EQ(ColumnTexts(*grid, 2), (QStringList{u"홍길동"_s, u"김길동"_s, u"박영희"_s}));
    EXPECT_EQ(ColumnTexts(*grid, 1).first(), QString::number(a));
    EXPECT_EQ(grid->CellText(7, 1), u"15,000"_s);
    EXPECT_EQ(list->CmbFind()->currentText(), u"고객명"_s);

    // Suppliers: the name and balance headers change, the points column goes.
    QTest::mouseClick(Control<QRadioButton>(list.get(), u"optGubun1"_s), Qt::LeftButton);
    EXPECT_EQ(ColumnTexts(*grid, 2), QStringList{u"대한상사"_s});
    EXPECT_EQ(grid->GetText(2, 0), u"상호"_s);
    EXPECT_EQ(grid->GetText(7, 0), u"현재 미불금"_s);
    EXPECT_TRUE(grid->IsColHidden(8));
    QTest::mouseClick(Control<QRadioButton>(list.get(), u"optGubun0"_s), Qt::LeftButton);
    EXPECT_EQ(grid->GetText(2, 0), u"고객명"_s);
    EXPECT_FALSE(grid->IsColHidden(8));

    // One level, then all again through the blank item.
    QComboBox *level = list->cmbCLevel();
    // No level is chosen when the list opens.
    EXPECT_EQ(level->currentIndex(), -1);
    level->setCurrentIndex(level->findText(u"우수"_s));
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is sent by hand to make the list reload.
    emit level->activated(level->currentIndex());
    EXPECT_EQ(ColumnTexts(*grid, 2), QStringList{u"김길동"_s});
    // Index 0 is the blank item, which brings back all three customers.
    level->setCurrentIndex(0);
    emit level->activated(0);
    EXPECT_EQ(grid->MaxRows(), 3);

    // Find, then the next match from the row after the active one.
    auto *find = qobject_cast<QLineEdit *>(list->TxtFind());
    find->setText(u"길동"_s);
    // Return in the find box searches from the top and puts the cursor on the name column of the
    // first match.
    key(find, Qt::Key_Return);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), 2);
    QTest::mouseClick(Control<QPushButton>(list.get(), u"btnNextFind"_s), Qt::LeftButton);
    EXPECT_EQ(grid->ActiveRow(), 2);
    // A third search finds no further match, shows this message and leaves the active row where it
    // was.
    msg.expect(u"MsgInfo"_s, u"조건에 맞는 자료를 검색하지 못했습니다."_s);
    QTest::mouseClick(Control<QPushButton>(list.get(), u"btnNextFind"_s), Qt::LeftButton);
    EXPECT_EQ(grid->ActiveRow(), 2);
    // With the exact option on, only the whole name matches, which is row 3.
    list->ChkExactly()->setChecked(true);
    find->setText(u"박영희"_s);
    key(find, Qt::Key_Return);
    EXPECT_EQ(grid->ActiveRow(), 3);

    // F7 exports (the menu's shortcut, not the next search).
    LaunchRecorder launches;
    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"파일은 다음 위치에 저장되었습니다."_s);
    // F7 gives the export prompt answered yes above, then the message saying where the file went.
    key(grid, Qt::Key_F7);
    const QString file = folder->file(u"ExpExcel/Exp260315_103000.XLS"_s);
    ASSERT_TRUE(QFile::exists(file));
    const QStringList strings = SpreadsheetStrings(file);
    for (const QString &text : {u"코드"_s, u"고객명"_s, u"현재 미수금"_s, u"홍길동"_s, u"박영희"_s})
        EXPECT_TRUE(strings.contains(text)) << text.toStdString();
    // The export holds only the rows shown, and the list is back on customers.
    EXPECT_FALSE(strings.contains(u"대한상사"_s));

    // F8 prints the list in landscape with the kind as subtitle.
    auto printer = std::make_unique<RecordingPrinter>();
    RecordingPrinter *rec = printer.get();
    // The global now owns the printer; rec stays valid for as long as g_oPrint holds it.
    g_oPrint = std::move(printer);
    key(grid, Qt::Key_F8);
    ASSERT_EQ(rec->calls.size(), 1);
    EXPECT_EQ(rec->calls[0], (QStringList{u"FrmClient"_s, u"고객/매입처 관리"_s, u"로벨Soft"_s, u"(판매고객)"_s, u"2"_s}));
    EXPECT_GE(rec->recorder.find(u"홍길동"_s).page, 1);
    EXPECT_GE(rec->recorder.find(u"(판매고객)"_s).page, 1);
}

TEST_F(ClientWindows, DeleteAsksAndKeepsACustomerInUse)
{
    add(u"가나"_s);
    const int used = add(u"다라"_s);
    // A collection row that refers to this customer puts it in use, so the delete below is
    // refused.
    QSqlQuery(g_cnMain).exec(u"INSERT INTO 수금 (고객코드, 수금일자) VALUES ("_s + QString::number(used) + u", '2026-03-01')"_s);

    auto list = openList();
    SpreadGrid *grid = list->spList();
    // Column 1, row 2: the second customer, the one in use.
    grid->SetActiveCell(1, 2);
    msg.expect(u"MsgYesNo"_s, u"[다라] 고객을 정말로 삭제 하시겠습니까?"_s, vbYes)
        .expect(u"MsgInfo"_s, u"다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
    key(grid, Qt::Key_F4);
    // Both rows remain after the refusal.
    EXPECT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(msg.boxes().at(0).title, u"고객삭제"_s);

    grid->SetActiveCell(1, 1);
    // Answering no leaves the grid unchanged.
    msg.expect(u"MsgYesNo"_s, u"[가나] 고객을 정말로 삭제 하시겠습니까?"_s, vbNo);
    key(grid, Qt::Key_F4);
    EXPECT_EQ(grid->MaxRows(), 2);

    msg.expect(u"MsgYesNo"_s, u"[가나]"_s, vbYes);
    key(grid, Qt::Key_F4);
    EXPECT_EQ(ColumnTexts(*grid, 2), QStringList{u"다라"_s});
    // A successful delete reports through a float message, not a box.
    EXPECT_TRUE(msg.floatMessages().contains(u"자료를 삭제하였습니다."_s));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 = '가나'"_s).toInt(), 0);

    // Nothing to edit or delete once the grid is empty.
    grid->SetActiveCell(1, 1);
    msg.expect(u"MsgYesNo"_s, u"[다라]"_s, vbNo);
    // Declining the delete leaves one row; the grid is then emptied directly.
    key(grid, Qt::Key_F4);
    grid->SetMaxRows(0);
    // With no rows, F3 and F4 each give their own message, in the order pressed.
    msg.expect(u"MsgInfo"_s, u"수정할 고객을 선택하세요."_s).expect(u"MsgInfo"_s, u"삭제할 고객을 선택하세요."_s);
    key(grid, Qt::Key_F3);
    key(grid, Qt::Key_F4);
}

TEST_F(ClientWindows, ContinueAddFromTheSupplierViewGivesThreeRowsAndThreeCallBacks)
{
    auto list = openList();
    // With the supplier view shown, the dialog opens with the supplier kind.
    QTest::mouseClick(Control<QRadioButton>(list.get(), u"optGubun1"_s), Qt::LeftButton);
    const QStringList names = {u"가상사"_s, u"나상사"_s, u"다상사"_s};
    // F2 on the list shows the dialog modally and blocks, so the dialog is driven from this
    // handler, which runs when it opens.
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmClientSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->ChkContinueAdd()->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dlg, u"optType1"_s)->isChecked()) << "the kind the list shows";
        // From the list the kind can still be changed, unlike from a supplier picker.
        EXPECT_TRUE(Control<QRadioButton>(dlg, u"optType0"_s)->isEnabled());
        EXPECT_FALSE(Control<QWidget>(dlg, u"HCTxtPoint"_s)->isVisible()) << "suppliers keep no points";
        EXPECT_EQ(dlg->windowTitle(), u"신규고객/매입처 등록"_s);
        for (const QString &name : names) {
            auto *nameBox = Control<HCText>(dlg, u"HCTxtName0"_s);
            typeAndLeave(nameBox, name);    // the short name follows the name
            EXPECT_EQ(Control<HCText>(dlg, u"HCTxtName1"_s)->text(), name);
            key(Control<HCText>(dlg, u"HCTxtTel0"_s), Qt::Key_0);
            Control<HCText>(dlg, u"HCTxtTel0"_s)->setText(u"0312345678"_s);
            // The number is formatted only when the box is left: 0312345678 becomes 031-234-5678.
            Control<HCText>(dlg, u"HCTxtTel0"_s)->clearFocus();
            EXPECT_EQ(Control<HCText>(dlg, u"HCTxtTel0"_s)->text(), u"031-234-5678"_s);
            // With continue-add checked, F2 saves, calls the list back and clears the dialog for
            // the next entry instead of closing it.
            key(nameBox, Qt::Key_F2);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(nameBox->text(), QString()) << "cleared for the next one";
            EXPECT_TRUE(nameBox->hasFocus());
        }
        // Escape closes the dialog and ends the modal call begun by F2 below.
        key(Control<HCText>(dlg, u"HCTxtName0"_s), Qt::Key_Escape);
    });
    key(list->spList(), Qt::Key_F2);
    EXPECT_EQ(msg.floatMessages().count(kSaved), 3);
    EXPECT_EQ(ColumnTexts(*list->spList(), 2), names);
    // All three were saved as suppliers with the formatted number.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객구분 = 1 AND 전화번호1 = '031-234-5678'"_s).toInt(), 3);
    EXPECT_EQ(list->focusWidget(), list->spList());
}

TEST_F(ClientWindows, EditingTheOpeningBalanceMovesTheRunningBalanceByTheChange)
{
    const int code = add(u"홍길동"_s, 0, 1, QString(), Money::fromWon(10000));
    CClient posting;
    // The running balance moves from 10000 to 15000, while the opening balance stays at 10000.
    ASSERT_TRUE(posting.UpdateBalance(code, Money::fromWon(5000)));   // a sale posted since

    auto list = openList();
    EXPECT_EQ(list->spList()->CellText(7, 1), u"15,000"_s);
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmClientSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->ChkContinueAdd()->isVisible());
        EXPECT_EQ(dlg->CCode(), code);
        EXPECT_EQ(dlg->windowTitle(), u"기존고객/매입처 수정"_s);
        EXPECT_EQ(Control<QComboBox>(dlg, u"cmbLevel"_s)->currentText(), u"우수"_s);
        auto *balance = Control<HCText>(dlg, u"HCTxtMoneyLeft"_s);
        // The dialog edits the opening balance, not the running one.
        EXPECT_EQ(balance->Text(), u"10000"_s);
        balance->setText(u"12000"_s);
        // The opening balance goes from 10000 to 12000. The running balance moves by the 2000
        // change, from 15000 to 17000, keeping the posted sale.
        key(balance, Qt::Key_F2);
    });
    // Return on a row opens it for editing.
    key(list->spList(), Qt::Key_Return);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"_s, {code})),
              Money::fromWon(17000));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 초기미수금 FROM 고객 WHERE 고객코드 = ?"_s, {code})),
              Money::fromWon(12000));
    EXPECT_EQ(list->spList()->CellText(7, 1), u"17,000"_s) << "the call-back writes the active row";
    // An edit rewrites the row it came from and adds none.
    EXPECT_EQ(list->spList()->MaxRows(), 1);
}

TEST_F(ClientWindows, SameNameAnsweredNoWritesNothingAndKeepsTheInputs)
{
    add(u"홍길동"_s, 1);
    FrmClientSub dlg;
    Opener opener;
    ASSERT_TRUE(showForAdding(dlg, opener));
    auto *name = Control<HCText>(&dlg, u"HCTxtName0"_s);
    typeAndLeave(name, u"홍길동"_s);
    // Answering no to the same-name question keeps the dialog open with what was typed.
    msg.expect(u"MsgYesNo"_s, u"이미 같은 이름의 고객이 있습니다."_s, vbNo);
    key(name, Qt::Key_F2);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(name->text(), u"홍길동"_s);
    EXPECT_EQ(opener.calls, 0);
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), 1);

    // Required inputs, in order.
    name->setText(QString());
    Control<HCText>(&dlg, u"HCTxtName1"_s)->setText(QString());
    msg.expect(u"MsgInfo"_s, u"[고객명]은(는) 필수 입력 사항입니다."_s);
    key(name, Qt::Key_F2);
    // The name is checked before the short name, and the cursor goes to the empty box.
    EXPECT_TRUE(name->hasFocus()) << "the empty input gets the cursor";
    name->setText(u"새이름"_s);
    auto *memo = Control<HCText>(&dlg, u"HCTxtMemo"_s);
    memo->setFocus(Qt::TabFocusReason);
    // The short name is cleared after focus moves to the memo, because leaving the name box would
    // have filled it again.
    Control<HCText>(&dlg, u"HCTxtName1"_s)->setText(QString());
    msg.expect(u"MsgInfo"_s, u"[약명]은(는) 필수 입력 사항입니다."_s);
    key(memo, Qt::Key_F2);
    // Neither refused save wrote a row.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), 1);
}

// F2 while the cursor still stands in the name box saves what the user sees
// once the cursor moves on: the short name follows the name, as leaving the
// box makes it, instead of the save refusing an empty short name.
TEST_F(ClientWindows, F2InTheNameBoxSavesWithTheShortNameLeavingItGives)
{
    FrmClientSub dlg;
    Opener opener;
    ASSERT_TRUE(showForAdding(dlg, opener));
    auto *name = Control<HCText>(&dlg, u"HCTxtName0"_s);
    auto *shortName = Control<HCText>(&dlg, u"HCTxtName1"_s);
    // In add mode the name box has the cursor when the dialog opens.
    ASSERT_TRUE(name->hasFocus());
    // No focus-out happens here, so the short name is still empty when F2 is pressed.
    name->setText(u"  김하늘 "_s);
    ASSERT_TRUE(shortName->text().isEmpty());
    key(name, Qt::Key_F2);
    EXPECT_FALSE(dlg.isVisible()) << "saved and closed";
    EXPECT_EQ(opener.calls, 1);
    EXPECT_EQ(msg.floatMessages().count(kSaved), 1);
    EXPECT_EQ(scalar(u"SELECT 고객약명 FROM 고객 WHERE 고객명 = ?"_s, {u"김하늘"_s}).toString(), u"김하늘"_s)
        << "the name trimmed as leaving the box trims it, and the short name from it";
}

TEST_F(ClientWindows, ByteLimitsCountHangulTwice)
{
    FrmClientSub dlg;
    // Add mode with no caller set, which is enough for checking limits.
    dlg.setMode(1);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const struct {
        QString box;
        QString typed;
        QString kept;
    } cases[] = {
        {u"HCTxtName1"_s, u"가나다라마바사아자차카"_s, u"가나다라마바사아자차"_s},   // 20 bytes
        {u"HCTxtName1"_s, u"가나다라마바사아자a차"_s, u"가나다라마바사아자a"_s},     // a half character is dropped
        {u"HCTxtTel0"_s, u"010-1234-5678-9"_s, u"010-1234-5678"_s},
        {u"HCTxtAddr1"_s, u"가나다라마바사아자차"_s, u"가나다라마바사아자차"_s},    // exactly the limit
    };
    for (const auto &c : cases) {
        auto *box = Control<HCText>(&dlg, c.box);
        // The message is expected only for cases whose text gets cut.
        if (c.kept != c.typed)
            msg.expect(u"MsgInfo"_s, u"최대입력길이를 넘었습니다."_s);
        box->setFocus(Qt::OtherFocusReason);
        // Raising the length limit lets the whole text in, so the byte limit is checked only when
        // the box is left.
        box->QLineEdit::setMaxLength(100);   // the typed text as a paste would bring it
        box->QLineEdit::setText(c.typed);
        box->clearFocus();
        // A Hangul syllable counts two bytes. Ten syllables fill a 20-byte box, and in the second
        // case nine syllables plus 'a' make 19 bytes, so the next syllable, which would make 21,
        // is dropped whole.
        EXPECT_EQ(box->text(), c.kept) << c.box.toStdString();
    }
}

TEST_F(ClientWindows, PickerFindsOneAtOnceAndLetsTheUserChooseAmongSeveral)
{
    const int hong = add(u"홍길동"_s, 0, 0, u"010-1234-5678"_s);
    const int kim = add(u"김길동"_s, 0, 0, u"02-999-5678"_s);
    add(u"홍길동상사"_s, 1, 0, u"010-1234-5678"_s);
    // A name with a quote mark checks that search text containing ' still finds a match.
    add(u"O'Neil"_s);

    int count = 0, code = -1;
    QString name;
    EXPECT_TRUE(SearchDataForm(u"O'"_s, PickerKind::Client, count, code, name));
    // A single match returns at once without opening the picker.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(name, u"O'Neil"_s);

    // Several: the picker opens, Enter on the grid chooses the active row.
    OnNextModal([](QWidget *w) {
        auto *picker = qobject_cast<FrmClientSearch *>(w);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), u"고객검색"_s);
        // 5678 matches both customers' telephones; with filter 0 the supplier with the same number
        // is not listed.
        EXPECT_EQ(ColumnTexts(*picker->spList(), 2), (QStringList{u"김길동"_s, u"홍길동"_s}));
        // Row 2 holds the customer whose code is hong.
        picker->spList()->SetActiveCell(1, 2);
        key(picker->spList(), Qt::Key_Return);
    });
    EXPECT_TRUE(SearchDataForm(u"5678"_s, PickerKind::Client, count, code, name, 0));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(code, hong);

    // Esc leaves no choice.
    code = -7;
    OnNextModal([](QWidget *w) { key(w, Qt::Key_Escape); });
    EXPECT_FALSE(SearchDataForm(u"길동"_s, PickerKind::Client, count, code, name, 0));
    EXPECT_EQ(code, -7);

    // Suppliers only with filter 1; a mobile number typed whole finds the stored one.
    g_bRingvuEnabled = true;
    EXPECT_TRUE(SearchDataForm(u"01012345678"_s, PickerKind::Client, count, code, name, 1));
    EXPECT_EQ(name, u"홍길동상사"_s);

    // Choosing with no row.
    FrmClientSearch picker;
    // Nothing is chosen before a search.
    EXPECT_EQ(picker.ResultCode(), -1);
    EXPECT_EQ(picker.FindRecords(u"없는이름"_s), 0);
    msg.expect(u"MsgInfo"_s, u"리스트에서 고객을 선택하세요."_s);
    // Choosing with an empty list shows this message instead of a result.
    picker.ChooseRow();
    // Searching by the code's text finds that one customer, and a single match sets the result at
    // once.
    EXPECT_EQ(picker.FindRecords(QString::number(kim)), 1);
    EXPECT_EQ(picker.ResultCode(), kim);
}

TEST_F(ClientWindows, AddingFromThePickerAndOnTheSpotKeepsTheCallersKind)
{
    add(u"홍길동상사"_s, 1);
    add(u"홍길동"_s, 0);
    FrmClientSearch picker;
    // Filter 1 retitles the picker for suppliers and limits the search to them, so the customer of
    // the same name is not found.
    picker.setCFilter(1);
    EXPECT_EQ(picker.windowTitle(), u"매입처 검색"_s);
    EXPECT_EQ(picker.FindRecords(u"홍길동"_s), 1);
    picker.show();
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmClientSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(Control<QRadioButton>(dlg, u"optType1"_s)->isChecked());
        // Opened from a supplier picker, the dialog locks the kind and leaves continue-add off.
        EXPECT_FALSE(Control<QRadioButton>(dlg, u"optType0"_s)->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(dlg, u"optType1"_s)->isEnabled());
        EXPECT_FALSE(dlg->ChkContinueAdd()->isChecked());
        typeAndLeave(Control<HCText>(dlg, u"HCTxtName0"_s), u"새상사"_s);
        key(Control<HCText>(dlg, u"HCTxtName0"_s), Qt::Key_F2);
    });
    // F2 on the picker's grid opens the add dialog, and the saved supplier is appended to the
    // picker's list.
    key(picker.spList(), Qt::Key_F2);
    EXPECT_EQ(ColumnTexts(*picker.spList(), 2), (QStringList{u"홍길동상사"_s, u"새상사"_s}));
    EXPECT_EQ(scalar(u"SELECT 고객구분 FROM 고객 WHERE 고객명 = '새상사'"_s).toInt(), 1);

    // On the spot from an entry window: a mobile number becomes name and telephone.
    g_bRingvuEnabled = true;
    Opener opener;
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmClientSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->ChkContinueAdd()->isVisible());
        // The mobile number passed in fills the short name as it was typed and the telephone box
        // in formatted form.
        EXPECT_EQ(Control<HCText>(dlg, u"HCTxtName1"_s)->text(), u"01098765432"_s);
        EXPECT_EQ(Control<HCText>(dlg, u"HCTxtTel0"_s)->text(), u"010-9876-5432"_s);
        key(Control<HCText>(dlg, u"HCTxtName0"_s), Qt::Key_F2);
    });
    // Adding on the spot saves through F2 and calls the opener back with the new code and name.
    EXPECT_TRUE(ActionAddClient(u"01098765432"_s, &opener, 0));
    EXPECT_EQ(opener.m_sNewAddedName, u"01098765432"_s);
    EXPECT_EQ(scalar(u"SELECT 전화번호1 FROM 고객 WHERE 고객코드 = ?"_s, {opener.m_lNewAddedCode}).toString(),
              u"010-9876-5432"_s);
}

}
