// The receipt and payment dialogs driven by keys: the balance after, the
// card fee, the points and their question, the link to a sale line, the
// refusals before a save, and the postings checked against the stored rows.

#include "tests/transactions/TransactionFixture.h"

#include "records/CReceive.h"
#include "records/ProgramOptions.h"
#include "screenkit/modDateBoxes.h"
#include "transactions/FrmPaySub.h"
#include "transactions/FrmRcvSub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using recordtest::insertParty;
using recordtest::scalar;

namespace {

// Fixture for the receipt and payment dialog tests, with two helpers that read back the 수금 rows
// the dialogs write.
class SettlementDialogs : public TransactionTest
{
protected:
    // The column name is pasted into the SQL text, so pass only literal column names; the receipt
    // code is bound as a parameter.
    Money storedMoney(const QString &column, int code)
    {
        return Money::fromVariant(scalar(u"SELECT "_s + column + u" FROM 수금 WHERE 수금코드 = ?"_s, {code}));
    }
    // Takes the highest receipt code as the receipt just saved, so it relies on each save getting
    // a higher code than the rows before it.
    int lastReceipt() { return scalar(u"SELECT MAX(수금코드) FROM 수금"_s).toInt(); }
};

// Trace: the balance is 35,000; a 20,000 receipt leaves 15,000, and a 5,000 discount leaves
// 10,000. Return commits each box so the balance label is recomputed.
TEST_F(SettlementDialogs, BalanceAfterFollowsTheAmountAndDiscountAndTheSavePostsThem)
{
    // The second argument 0 makes a customer (1 makes a supplier below), and the last is the
    // points held.
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(35000), 100);
    FrmRcvSub dlg;
    dlg.setClientID(kim);
    // Mode 1 opens the dialog to add an entry, as the title shows; mode 2 is used further down to
    // edit one.
    dlg.setMode(1);
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), u"입금 등록"_s);
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtBalancePrev"_s)->text(), u"35,000"_s);
    EXPECT_EQ(dlg.amountBox()->text(), u"35,000"_s) << "the amount starts at the whole balance";
    EXPECT_EQ(QApplication::focusWidget(), dlg.amountBox()) << "a party chosen: the cursor in the amount";

    typeInto(dlg.amountBox(), u"20000"_s);
    key(dlg.amountBox(), Qt::Key_Return);
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtBalanceNow"_s)->text(), u"15,000"_s);
    auto *dc = Control<HCText>(&dlg, u"HCTxtDC"_s);
    typeInto(dc, u"5000"_s);
    key(dc, Qt::Key_Return);
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtBalanceNow"_s)->text(), u"10,000"_s);

    // F2 is sent to whichever widget has the cursor, so the save key works from any box.
    key(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(dlg.isVisible()) << "saved without continue-adding: closed";
    EXPECT_EQ(msg.floatMessages(), QStringList{u"자료가 저장되었습니다."_s});
    const int code = lastReceipt();
    EXPECT_EQ(storedMoney(u"수금액"_s, code), Money::fromWon(20000));
    EXPECT_EQ(storedMoney(u"할인금액"_s, code), Money::fromWon(5000));
    EXPECT_EQ(scalar(u"SELECT 수금일자 FROM 수금"_s).toString(), u"2026-03-15"_s);
    // The amount and the discount both come off the party's balance: 35,000 - 20,000 - 5,000.
    EXPECT_EQ(balanceOf(kim), Money::fromWon(10000));
    expectTotals();
}

TEST_F(SettlementDialogs, CardFeeIsRoundedAndF2InAChangedAmountBoxSavesWhatLeavingItComputes)
{
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(50000));
    // Registers a card company with a 2.5 percent fee rate, used to compute the stored fee.
    const int card = addCard(u"국민카드"_s, 2.5);
    FrmRcvSub dlg;
    dlg.setClientID(kim);
    dlg.setMode(1);
    ShowActive(&dlg);
    // The only card company is taken without showing the picker.
    dlg.cmbType()->setCurrentIndex(1);
    SettleEvents();
    EXPECT_EQ(Control<QLabel>(&dlg, u"pnlCardName"_s)->text(), u"국민카드"_s);
    // Choosing the card type shows the detail box next to the amount.
    EXPECT_FALSE(dlg.detailBox()->isHidden());
    typeInto(dlg.amountBox(), u"10010"_s);
    // F2 while the changed amount still has the cursor.
    key(dlg.amountBox(), Qt::Key_F2);
    ASSERT_FALSE(dlg.isVisible());
    const int code = lastReceipt();
    EXPECT_EQ(storedMoney(u"수금액"_s, code), Money::fromWon(10010));
    EXPECT_EQ(storedMoney(u"수수료"_s, code), Money::fromWon(250)) << "2.5% of 10,010 = 250.25 rounds to 250";
    EXPECT_EQ(scalar(u"SELECT 카드코드 FROM 수금"_s).toInt(), card);
    EXPECT_EQ(balanceOf(kim), Money::fromWon(50000 - 10010)) << "the fee moves no balance";
    expectTotals();

    // Back to cash on screen: no card, no fee.
    FrmRcvSub cash;
    cash.setClientID(kim);
    cash.setMode(1);
    ShowActive(&cash);
    // Switching to card and back to cash has to clear the chosen card, so the saved row has card
    // code 0 and a zero fee.
    cash.cmbType()->setCurrentIndex(1);
    cash.cmbType()->setCurrentIndex(0);
    SettleEvents();
    EXPECT_TRUE(Control<QLabel>(&cash, u"pnlCardName"_s)->isHidden());
    typeInto(cash.amountBox(), u"1000"_s);
    key(cash.amountBox(), Qt::Key_F2);
    EXPECT_EQ(scalar(u"SELECT 카드코드 FROM 수금 WHERE 수금코드 = ?"_s, {lastReceipt()}).toInt(), 0);
    EXPECT_EQ(storedMoney(u"수수료"_s, lastReceipt()), Money());
    expectTotals();
}

TEST_F(SettlementDialogs, PointsUsedAndTheQuestionWhenTheyExceedWhatTheCustomerHas)
{
    // Mode 0 with value 1 makes the points used follow the amount one for one: typing 3001 puts
    // 3001 in the detail box.
    g_lPointUseMode = 0;
    g_lPointUseValue = 1;
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(9000), 3000);
    FrmRcvSub dlg;
    dlg.setClientID(kim);
    dlg.setMode(1);
    ShowActive(&dlg);
    dlg.cmbType()->setCurrentIndex(2);
    SettleEvents();
    // The point box shows the 3,000 points the customer was created with.
    EXPECT_EQ(dlg.pointBox()->text(), u"3,000"_s);
    typeInto(dlg.amountBox(), u"3001"_s);
    key(dlg.amountBox(), Qt::Key_Tab);
    EXPECT_EQ(dlg.detailBox()->Text(), u"3001"_s);

    // 3,001 points exceed the 3,000 held, so the save asks first. Answering No leaves the dialog
    // open, puts the cursor back in the amount and writes nothing.
    msg.expect(u"MsgYesNo"_s, u"적립된 포인트가 부족합니다."_s, vbNo);
    key(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dlg.amountBox());
    EXPECT_EQ(count(u"수금"_s), 0);

    typeInto(dlg.amountBox(), u"3000"_s);
    key(dlg.amountBox(), Qt::Key_F2);
    EXPECT_FALSE(dlg.isVisible()) << "exactly the points held: no question";
    EXPECT_EQ(pointsOf(kim), 0);
    // 9,000 - 3,000 = 6,000: the point receipt lowers the balance like a cash one.
    EXPECT_EQ(balanceOf(kim), Money::fromWon(6000)) << "a point receipt counts with its amount";
    expectTotals();

    // Editing that receipt: its own points count as available again.
    recordtest::exec(u"UPDATE 고객 SET 초기포인트 = 초기포인트 + 2500, 현재포인트 = 현재포인트 + 2500"_s);
    FrmRcvSub edit;
    edit.setMode(2);
    // Loads the saved receipt by its code, so the dialog edits that row and does not add a new
    // one.
    edit.setCCode(lastReceipt());
    ShowActive(&edit);
    EXPECT_EQ(edit.detailBox()->Text(), u"3000"_s);
    // 5,500 = the 2,500 now held + the 3,000 this receipt already used.
    edit.detailBox()->setText(u"5500"_s);
    key(edit.amountBox(), Qt::Key_F2);
    EXPECT_FALSE(edit.isVisible()) << "2,500 held + 3,000 of this receipt allow 5,500 without a question";
    EXPECT_EQ(pointsOf(kim), 0);
    // Still one row: the edit updated the receipt in place.
    EXPECT_EQ(count(u"수금"_s), 1);
    expectTotals();

    // Fixed points per receipt; amount and discount 0 with points is a receipt.
    g_lPointUseMode = 1;
    g_lPointUseValue = 500;
    // Grants exactly the 500 points that one fixed-mode receipt uses, so the save needs no
    // question.
    recordtest::exec(u"UPDATE 고객 SET 초기포인트 = 초기포인트 + 500, 현재포인트 = 현재포인트 + 500"_s);
    FrmRcvSub fixed;
    fixed.setClientID(kim);
    fixed.setMode(1);
    ShowActive(&fixed);
    fixed.cmbType()->setCurrentIndex(2);
    typeInto(fixed.amountBox(), u"0"_s);
    key(fixed.amountBox(), Qt::Key_Tab);
    // In mode 1 the detail is the fixed value, 500, whatever the amount is.
    EXPECT_EQ(fixed.detailBox()->Text(), u"500"_s);
    key(fixed.amountBox(), Qt::Key_F2);
    EXPECT_FALSE(fixed.isVisible());
    // The zero-amount point receipt is saved as a second row, and the 500 points are spent.
    EXPECT_EQ(count(u"수금"_s), 2);
    EXPECT_EQ(pointsOf(kim), 0);
    expectTotals();
}

TEST_F(SettlementDialogs, RefusedBeforeTheSave)
{
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(1000));
    // Each case names itself for the trace, changes a fresh dialog, and gives the message routine
    // and text the save must raise.
    struct Case {
        const char *what;
        std::function<void(FrmRcvSub &)> arrange;
        QString routine;
        QString text;
    };
    const Case cases[] = {
        {"no party", [](FrmRcvSub &d) { d.cmbClient()->setEditText(QString()); }, u"MsgInfo"_s,
         u"[고객명]은(는) 필수 입력 사항입니다."_s},
        {"a name never resolved gives party 0",
         [](FrmRcvSub &d) { d.cmbClient()->setEditText(u"김고객"_s); }, u"MsgInfo"_s,
         u"[김고객]고객은 등록되어 있지 않습니다."_s},
        {"a code that names nobody", [](FrmRcvSub &d) { d.cmbClient()->setEditText(u"99 아무개"_s); },
         u"MsgInfo"_s, u"[99 아무개]고객은"_s},
        {"a date that is no date",
         [](FrmRcvSub &d) { SetDateBoxText(d.findChild<QWidget *>(u"spDate"_s), u"2026-02-30"_s); }, u"MsgInfo"_s,
         QString()},
        {"nothing received", [](FrmRcvSub &d) { d.amountBox()->setText(u"0"_s); }, u"MsgInfo"_s,
         u"수금액이 입력되지 않았습니다."_s},
        // Figures past the range their column holds: refused with the
        // overflow error, never taken for 0 or cut to what fits.
        {"an amount one past the last whole won", [](FrmRcvSub &d) { d.amountBox()->setText(u"922337203685478"_s); },
         u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s},
        {"a discount past the range",
         [](FrmRcvSub &d) { Control<HCText>(&d, u"HCTxtDC"_s)->setText(u"99999999999999999999"_s); },
         u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s},
        {"points used past 32 bits",
         [](FrmRcvSub &d) {
             // Switches to points, then enters one above the largest 32-bit signed integer as the
             // points used.
             d.cmbType()->setCurrentIndex(2);
             d.detailBox()->setText(u"2147483648"_s);
         },
         u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s},
    };
    // Every case gets a new dialog for the same customer, so one refusal cannot leave state behind
    // for the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrmRcvSub dlg;
        dlg.setClientID(kim);
        dlg.setMode(1);
        ShowActive(&dlg);
        c.arrange(dlg);
        msg.expect(c.routine, c.text);
        // Clicks the save button instead of pressing F2, so the refusals are also checked on this
        // path.
        dlg.findChild<QPushButton *>(u"btnSave"_s)->click();
        SettleEvents();
        // No expected message is left pending, so the refusal really went through the named
        // routine.
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(count(u"수금"_s), 0);
        // Closes the refused dialog before the next case builds its own.
        dlg.reject();
    }
    // A short date is completed and stored as a date.
    FrmRcvSub dlg;
    dlg.setClientID(kim);
    dlg.setMode(1);
    ShowActive(&dlg);
    // A four-digit entry is read as month and day, and the year is filled in before the save.
    SetDateBoxText(dlg.findChild<QWidget *>(u"spDate"_s), u"0310"_s);
    key(dlg.amountBox(), Qt::Key_F2);
    EXPECT_EQ(scalar(u"SELECT 수금일자 FROM 수금"_s).toString(), u"2026-03-10"_s);
    expectTotals();
}

TEST_F(SettlementDialogs, PartyTypedIsLookedUpAndEscClosesWithoutSaving)
{
    // A supplier with the same kind of name, to check that the receipt dialog looks up customers
    // only.
    insertParty(u"이공급"_s, 1);
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(7000));
    FrmRcvSub dlg;
    dlg.setMode(1);
    ShowActive(&dlg);
    // With no party set, the dialog opens with the cursor in the party box.
    EXPECT_EQ(QApplication::focusWidget(), dlg.cmbClient());
    // A supplier is no customer.
    dlg.cmbClient()->setEditText(u"이공급"_s);
    msg.expect(u"MsgBox"_s, u"[이공급]고객은 등록되어 있지 않습니다."_s);
    // Return runs the lookup. A refusal keeps the cursor in the party box so the name can be typed
    // again.
    key(dlg.cmbClient(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.cmbClient());
    // A wide blank (as a Korean input method types it) is no space: the box
    // holds a word like any other party box, looked up and refused, never
    // passed over as if nothing were typed.
    dlg.cmbClient()->setEditText(u"\u3000"_s);
    msg.expect(u"MsgBox"_s, u"[\u3000]고객은 등록되어 있지 않습니다."_s);
    key(dlg.cmbClient(), Qt::Key_Return);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dlg.cmbClient());
    // A partial name that matches one customer resolves to that customer.
    dlg.cmbClient()->setEditText(u"김고"_s);
    key(dlg.cmbClient(), Qt::Key_Return);
    EXPECT_EQ(dlg.GetClientCode(), kim);
    // Resolving the party fills in its whole balance as the amount and moves the cursor on.
    EXPECT_EQ(dlg.amountBox()->text(), u"7,000"_s);
    EXPECT_NE(QApplication::focusWidget(), dlg.cmbClient());

    // Escape closes without saving, and no saved message is shown.
    key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(count(u"수금"_s), 0);
    EXPECT_TRUE(msg.floatMessages().isEmpty());
}

TEST_F(SettlementDialogs, LinkedToASaleLineTheReceiptIsAddedOnceAndThenEdited)
{
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(30000));
    ASSERT_TRUE(recordtest::insertSale(kim, 0, 1));
    // The highest sale code is taken as the sale just inserted.
    const int sale = scalar(u"SELECT MAX(매출코드) FROM 매출"_s).toInt();

    FrmRcvSub first;
    first.setClientID(kim);
    // A sale code without setMode opens in add mode for that line. The party is fixed, and
    // continue-adding is hidden.
    first.setSaleCode(sale);
    ShowActive(&first);
    EXPECT_EQ(first.windowTitle(), u"입금 등록(매출과 연결)"_s);
    EXPECT_FALSE(first.cmbClient()->isEnabled());
    EXPECT_TRUE(first.ChkContinueAdd()->isHidden());
    typeInto(first.amountBox(), u"10000"_s);
    key(first.amountBox(), Qt::Key_F2);
    ASSERT_FALSE(first.isVisible());
    EXPECT_EQ(scalar(u"SELECT 매출코드 FROM 수금"_s).toInt(), sale);

    // A second dialog on the same sale finds the existing receipt and opens it for editing, with
    // the previous balance hidden and the stored 10,000 loaded.
    FrmRcvSub second;
    second.setClientID(kim);
    second.setSaleCode(sale);
    ShowActive(&second);
    EXPECT_EQ(second.windowTitle(), u"입금 수정(매출과 연결)"_s);
    EXPECT_TRUE(Control<HCText>(&second, u"HCTxtBalancePrev"_s)->isHidden());
    EXPECT_EQ(second.amountBox()->text(), u"10,000"_s);
    typeInto(second.amountBox(), u"30000"_s);
    key(second.amountBox(), Qt::Key_F2);
    EXPECT_EQ(count(u"수금"_s), 1) << "the linked receipt is updated, not duplicated";
    EXPECT_EQ(scalar(u"SELECT 매출코드 FROM 수금"_s).toInt(), sale);
    // The 30,000 replaces the 10,000 and does not add to it, so 30,000 - 30,000 leaves no balance.
    EXPECT_EQ(balanceOf(kim), Money());
    expectTotals();
}

// Two workstations press F6 on the same line at once: both dialogs open to
// add its receipt; the one saved second is refused when it saves, and stays
// open, so the line keeps one receipt.
TEST_F(SettlementDialogs, TwoDialogsAddingTheReceiptOfOneLineMakeOnlyOne)
{
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(30000));
    ASSERT_TRUE(recordtest::insertSale(kim, 0, 1));
    const int sale = scalar(u"SELECT MAX(매출코드) FROM 매출"_s).toInt();

    FrmRcvSub first;
    first.setClientID(kim);
    first.setSaleCode(sale);
    FrmRcvSub second;
    second.setClientID(kim);
    second.setSaleCode(sale);
    // The second dialog is built before the first one saves, so it still sets itself up to add.
    EXPECT_EQ(second.windowTitle(), u"입금 등록(매출과 연결)"_s);

    ShowActive(&first);
    typeInto(first.amountBox(), u"10000"_s);
    key(first.amountBox(), Qt::Key_F2);
    ASSERT_FALSE(first.isVisible());

    ShowActive(&second);
    typeInto(second.amountBox(), u"20000"_s);
    // The check at save time finds the receipt the first dialog just stored and refuses this one
    // with a warning.
    msg.expect(u"MsgWarn"_s, u"해당 매출에 관련된 입금자료가 이미 있습니다."_s);
    key(second.amountBox(), Qt::Key_F2);
    EXPECT_TRUE(second.isVisible()) << "the refused dialog stays open";
    EXPECT_EQ(count(u"수금"_s), 1);
    // Only the first receipt counts: 30,000 - 10,000 = 20,000.
    EXPECT_EQ(balanceOf(kim), Money::fromWon(20000));
    expectTotals();
    // The refused dialog stayed open, so it is closed by hand.
    second.close();
}

TEST_F(SettlementDialogs, PaymentTakesAmountAndDiscountOffTheSupplierAndAChangeOfSupplierGivesItBack)
{
    const int lee = insertParty(u"이공급"_s, 1, Money::fromWon(80000));
    const int park = insertParty(u"박공급"_s, 1, Money::fromWon(5000));
    FrmPaySub dlg;
    dlg.setClientID(lee);
    dlg.setMode(1);
    ShowActive(&dlg);
    // The payment dialog offers two types, fewer than the receipt dialog, whose index 2 is points.
    EXPECT_EQ(dlg.cmbType()->count(), 2);
    // The payment dialog's amount box is the control named HCTxtPayment.
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtPayment"_s), dlg.amountBox());
    typeInto(dlg.amountBox(), u"0"_s);
    // A zero payment is refused with the same text the receipt dialog uses.
    msg.expect(u"MsgInfo"_s, u"수금액이 입력되지 않았습니다."_s);
    key(dlg.amountBox(), Qt::Key_F2);
    EXPECT_TRUE(dlg.isVisible());
    typeInto(dlg.amountBox(), u"50000"_s);
    auto *dc = Control<HCText>(&dlg, u"HCTxtDC"_s);
    typeInto(dc, u"1000"_s);
    key(dc, Qt::Key_F2);
    ASSERT_FALSE(dlg.isVisible());
    // 80,000 - 50,000 - 1,000 = 29,000: the amount and the discount both come off the supplier.
    EXPECT_EQ(balanceOf(lee), Money::fromWon(29000));
    expectTotals();

    FrmPaySub edit;
    edit.setMode(2);
    // Loads the payment just saved, by its highest code, for editing.
    edit.setCCode(scalar(u"SELECT MAX(지불코드) FROM 지불"_s).toInt());
    ShowActive(&edit);
    EXPECT_EQ(edit.windowTitle(), u"출금 수정"_s);
    // In edit mode the balance-after label is hidden.
    EXPECT_TRUE(Control<HCText>(&edit, u"HCTxtBalanceNow"_s)->isHidden());
    // Showing the new supplier prefills its whole balance as the amount.
    edit.setClientID(park);
    EXPECT_EQ(edit.amountBox()->text(), u"5,000"_s);
    key(edit.amountBox(), Qt::Key_F2);
    // Changing the supplier gives back all of the first supplier's 51,000, restoring 80,000. The
    // new one takes the 5,000 prefilled amount and the kept 1,000 discount: 5,000 - 6,000.
    EXPECT_EQ(balanceOf(lee), Money::fromWon(80000));
    EXPECT_EQ(balanceOf(park), Money::fromWon(5000 - 6000));
    expectTotals();
}

}
