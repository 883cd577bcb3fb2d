// The staff and card-company windows driven by keys: the built-in row 0,
// the staff dialog's Enter order and continue-add, the card fee read as a
// leading number, and the two card delete questions.

#include "masterdata/FrmCreditCard.h"
#include "masterdata/FrmCreditCardSearch.h"
#include "masterdata/FrmCreditCardSub.h"
#include "masterdata/FrmEmploye.h"
#include "masterdata/FrmEmployeSearch.h"
#include "masterdata/FrmEmployeSub.h"
#include "frames/EditBoxes.h"
#include "masterdata/MasterDataWindows.h"
#include "records/CCreditCard.h"
#include "records/CEmploye.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modRecordSearch.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using recordtest::scalar;

// Fixture helpers that write staff and card records straight through the record classes, so the
// windows find them on their first load; a refused save records a test failure but the helper
// still returns the code.
class StaffCardWindows : public MasterDataWindowTest
{
protected:
    // Clears a fresh record, sets name and type, saves, and returns fldCode() read after the save;
    // the tests then use that value as the stored staff code in their SQL. Type defaults to 1; the
    // last test passes 0 for a delivery staff member.
    static int addStaff(const QString &name, int type = 1)
    {
        CEmploye e;
        e.ClearField();
        e.setFldName(name);
        e.setFldType(type);
        EXPECT_TRUE(e.Save(true));
        return e.fldCode();
    }
    // Same pattern for a card. The fee defaults to 2.5, which is also the fee the add dialog is
    // checked to start with.
    static int addCard(const QString &name, double fee = 2.5)
    {
        CCreditCard c;
        c.ClearField();
        c.setFldName(name);
        c.setFldCharge(fee);
        EXPECT_TRUE(c.Save(true));
        return c.fldCode();
    }
    // Gives the widget focus before sending the key, so key handlers see the widget as focused, as
    // they would with a real key press.
    static void key(QWidget *w, Qt::Key k)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, k);
    }
};

TEST_F(StaffCardWindows, StaffRowZeroIsOfferedOnlyByThePickerAndNeverChanged)
{
    FrmEmploye list;
    ShowActive(&list);
    SettleEvents();
    EXPECT_EQ(list.spList()->MaxRows(), 0) << "the built-in row is not listed";

    FrmEmployeSearch picker;
    // With only the built-in record in the table, an empty search yields exactly one row, and its
    // result code is 0.
    EXPECT_EQ(picker.FindRecords(QString()), 1);
    EXPECT_EQ(picker.ResultCode(), 0);

    const int kim = addStaff(u"김'디자이너"_s);
    addStaff(u"박실장"_s);
    struct Case {
        QString text;
        QStringList names;
    };
    // Empty text lists every staff member, with row 0 first and its name empty. A code given as
    // digits matches only that member. A lone apostrophe matches the name that contains it, so the
    // quote reaches the search intact. A fragment matches part of a name.
    const Case cases[] = {
        {QString(), {QString(), u"김'디자이너"_s, u"박실장"_s}},
        {QString::number(kim), {u"김'디자이너"_s}},
        {u"'"_s, {u"김'디자이너"_s}},
        {u"실장"_s, {u"박실장"_s}},
    };
    for (const Case &c : cases) {
        picker.FindRecords(c.text);
        // Column 2 of the picker grid holds the names.
        EXPECT_EQ(ColumnTexts(*picker.spList(), 2), c.names) << c.text.toStdString();
    }

    // Row 0 chosen, then edited and deleted: both refused by the record class.
    picker.FindRecords(QString());
    // Column 1, row 1: the built-in record, which the empty search listed first.
    picker.spList()->SetActiveCell(1, 1);
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmEmployeSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), u"기존직원 수정"_s);
        Control<HCText>(dlg, u"HCTxtName"_s)->setText(u"아무개"_s);
        // The expected box is registered before F2 so the helper can answer it. After the refusal
        // the dialog must still be open.
        msg.expect(u"MsgInfo"_s, u"해당 직원은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
        key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_F2);
        EXPECT_TRUE(dlg->isVisible());
        key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_Escape);
    });
    // F3 on the picker grid opens the edit dialog for the active row; the handler above runs
    // inside that modal loop.
    key(picker.spList(), Qt::Key_F3);
    // The delete question shows the name in brackets, empty here because row 0 has no name.
    // Answering yes still ends in the record class's refusal, and the count below confirms the row
    // remains.
    msg.expect(u"MsgYesNo"_s, u"[] 직원을 정말로 삭제 하시겠습니까?"_s, vbYes)
        .expect(u"MsgInfo"_s, u"해당 직원은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
    key(picker.spList(), Qt::Key_F4);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 직원 WHERE 직원코드 = 0"_s).toInt(), 1);
}

TEST_F(StaffCardWindows, StaffDialogEnterOrderAndContinueAddStartsTheNextAsNew)
{
    FrmEmploye list;
    ShowActive(&list);
    SettleEvents();
    // F2 on the list opens the add dialog, with continue-add ticked by default and the delivery
    // tick box hidden.
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmEmployeSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), u"새 직원 등록"_s);
        EXPECT_TRUE(dlg->ChkContinueAdd()->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dlg, u"ChkDeliver"_s)->isVisible());

        // The tab order of the inputs, the street address left out.
        QStringList order;
        QWidget *start = Control<HCText>(dlg, u"HCTxtName"_s);
        // Walks the focus chain from the name box and keeps the first ten widgets that take tab
        // focus, are visible and enabled, and are not tick boxes. The expected list leaves out the
        // second address line.
        for (QWidget *w2 = start; order.size() < 10; w2 = w2->nextInFocusChain()) {
            if (w2->focusPolicy() & Qt::TabFocus && w2->isVisible() && w2->isEnabled()
                && !qobject_cast<QCheckBox *>(w2))
                order << w2->objectName();
        }
        EXPECT_EQ(order, (QStringList{u"HCTxtName"_s, u"HCTxtTel0"_s, u"HCTxtTel1"_s, u"HCTxtPost"_s,
                                      u"HCTxtAddr1"_s, u"mbBirthDay"_s, u"mbMemoDay"_s, u"mbJoinDay"_s,
                                      u"mbLeaveDay"_s, u"HCTxtMemo"_s}));

        // Enter: name → telephone 1; an empty telephone skips to the postal
        // box; an empty postal box to the birthday; an empty birthday past
        // the anniversary to the joining date.
        auto *name = Control<HCText>(dlg, u"HCTxtName"_s);
        name->setFocus(Qt::OtherFocusReason);
        name->setText(u"이미용"_s);
        // Each Return moves focus according to what is filled in. Focus is read through
        // FocusAfterQueue rather than at once.
        const QStringList steps = {u"HCTxtTel0"_s, u"HCTxtPost"_s, u"mbBirthDay"_s, u"mbJoinDay"_s};
        for (const QString &expected : steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(FocusAfterQueue()->objectName(), expected);
        }
        // A date typed into the joining date followed by Return moves focus on to the leaving
        // date.
        QTest::keyClicks(QApplication::focusWidget(), u"20250301"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(FocusAfterQueue()->objectName(), u"mbLeaveDay"_s);
        // F2 saves the record, and because continue-add is on, the form clears for the next entry;
        // the joining date must not carry over to the second member.
        key(name, Qt::Key_F2);
        // The next one starts from the new form, the joining date with it.
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(MaskedDateText(Control<QLineEdit>(dlg, u"mbJoinDay"_s)), QString());
        name->setText(u"두번째"_s);
        key(name, Qt::Key_F2);
        key(name, Qt::Key_Escape);
    });
    key(list.spList(), Qt::Key_F2);
    // Both members are listed in the order they were added. Column 3 shows the joining date with
    // dashes and is empty for the second member.
    EXPECT_EQ(ColumnTexts(*list.spList(), 2), (QStringList{u"이미용"_s, u"두번째"_s}));
    EXPECT_EQ(ColumnTexts(*list.spList(), 3), (QStringList{u"2025-03-01"_s, QString()}));
    // The birthday was never typed, so it reads back empty; staff added through the dialog get
    // type 1.
    EXPECT_EQ(scalar(u"SELECT 생일 FROM 직원 WHERE 직원명 = '이미용'"_s).toString(), QString()) << "untouched date";
    EXPECT_EQ(scalar(u"SELECT 직원구분 FROM 직원 WHERE 직원명 = '이미용'"_s).toInt(), 1);

    // A delivery staff member keeps 0 through an edit.
    const int rider = addStaff(u"배달원"_s, 0);
    FrmEmployeSub edit;
    // Mode 2 opens the existing record for editing. Saving it unchanged must leave type 0 in
    // place, so the dialog does not reset the type to 1.
    edit.setMode(2);
    edit.setCCode(rider);
    ShowActive(&edit);
    key(Control<HCText>(&edit, u"HCTxtName"_s), Qt::Key_F2);
    EXPECT_EQ(scalar(u"SELECT 직원구분 FROM 직원 WHERE 직원코드 = ?"_s, {rider}).toInt(), 0);
}

TEST_F(StaffCardWindows, CardFeeIsTheLeadingNumber)
{
    const struct {
        QString text;
        double fee;
    } cases[] = {
        {u"2.5%"_s, 2.5}, {u"3,5"_s, 3}, {u"abc"_s, 0}, {QString(), 0}, {u"-1"_s, -1}, {u" 1.5e1"_s, 15},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(FrmCreditCardSub::FeeOf(c.text), c.fee) << c.text.toStdString();

    // Adding from the list: the next card starts from the new form's fee;
    // the first code is 1.
    FrmCreditCard list;
    ShowActive(&list);
    SettleEvents();
    EXPECT_FALSE(Control<QWidget>(&list, u"pnlSearch"_s)->isVisible());
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmCreditCardSub *>(w);
        ASSERT_NE(dlg, nullptr);
        auto *name = Control<HCText>(dlg, u"HCTxtName"_s);
        auto *fee = Control<HCText>(dlg, u"HCTxtCharge"_s);
        // The new form starts at 2.5. "3,5" is stored as 3, and the form then resets to 2.5 with
        // an empty name, so the second card, whose name contains an apostrophe, is saved at 2.5.
        EXPECT_EQ(fee->text(), u"2.5"_s);
        name->setText(u"국민카드"_s);
        fee->setText(u"3,5"_s);
        key(name, Qt::Key_F2);
        EXPECT_EQ(fee->text(), u"2.5"_s);
        EXPECT_EQ(name->text(), QString());
        name->setText(u"O'Card"_s);
        key(name, Qt::Key_F2);
        key(name, Qt::Key_Escape);
    });
    key(list.spList(), Qt::Key_F2);
    // In an empty card table the first code is 1 and the next is 2.
    EXPECT_EQ(ColumnTexts(*list.spList(), 1), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(scalar(u"SELECT 수수료율 FROM 신용카드 WHERE 카드이름 = ?"_s, {u"국민카드"_s}).toDouble(), 3);
    EXPECT_EQ(scalar(u"SELECT 수수료율 FROM 신용카드 WHERE 카드이름 = ?"_s, {u"O'Card"_s}).toDouble(), 2.5);
}

TEST_F(StaffCardWindows, CardDeleteQuestionsAndThePickerWithoutFindBox)
{
    const int bc = addCard(u"비씨카드"_s);
    addCard(u"삼성카드"_s);
    const int client = recordtest::insertParty(u"손님"_s);
    // A collection row refers to the first card's code, which makes that card undeletable.
    recordtest::exec(u"INSERT INTO 수금 (고객코드, 수금일자, 카드코드) VALUES (?, '2026-03-01', ?)"_s, {client, bc});

    FrmCreditCard list;
    ShowActive(&list);
    SettleEvents();
    list.spList()->SetActiveCell(1, 1);
    // The list's question puts the name in brackets. The refusal follows the yes answer, the first
    // box carries the title checked below, and both rows stay.
    msg.expect(u"MsgYesNo"_s, u"[비씨카드]를 정말로 삭제 하시겠습니까?"_s, vbYes)
        .expect(u"MsgInfo"_s, u"해당 신용카드의 자료가 입금등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
    key(list.spList(), Qt::Key_F4);
    EXPECT_EQ(msg.boxes().at(0).title, u"카드삭제"_s);
    EXPECT_EQ(list.spList()->MaxRows(), 2);

    FrmCreditCardSearch picker;
    // The card picker's find box stays hidden. Both names contain the searched text, so the search
    // returns 2.
    EXPECT_FALSE(picker.TxtFind()->isVisibleTo(&picker));
    EXPECT_EQ(picker.FindRecords(u"카드"_s), 2);
    ShowActive(&picker);
    key(picker.spList(), Qt::Key_F6);
    // F6 does not move focus to the hidden find box.
    EXPECT_NE(QApplication::focusWidget(), picker.TxtFind()) << "F6 does nothing here";
    picker.spList()->SetActiveCell(1, 2);
    // The picker's question is worded differently from the list's. The second card has no
    // references, so it is deleted and only the first remains.
    msg.expect(u"MsgYesNo"_s, u"[삼성카드] 카드을 정말로 삭제 하시겠습니까?"_s, vbYes);
    key(picker.spList(), Qt::Key_F4);
    EXPECT_EQ(ColumnTexts(*picker.spList(), 2), QStringList{u"비씨카드"_s});

    int count = 0, code = -1;
    QString name;
    // Searching by the code as text finds the card and returns its name; count and code are not
    // checked here.
    EXPECT_TRUE(SearchDataForm(QString::number(bc), PickerKind::CreditCard, count, code, name));
    EXPECT_EQ(name, u"비씨카드"_s);
}

}
