// Every edit dialog with "계속 등록하기": after a save that goes on to the
// next record, the form is as a new one - every input (and whether it can
// be typed into) as the dialog showed it when its opener had set it up for
// a new record - whatever the saved record's inputs held, also those that
// a dialog used to keep for the next record (a unit, the non-stock tick, a
// date, a fee, a kind, a party).

#include "tests/transactions/TransactionFixture.h"

#include "frames/MasterEditDialog.h"
#include "masterdata/FrmClientSub.h"
#include "masterdata/FrmCreditCardSub.h"
#include "masterdata/FrmEmployeSub.h"
#include "masterdata/FrmProductSub.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ScreenHelpers.h"
#include "transactions/FrmPaySub.h"
#include "transactions/FrmRcvSub.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Form = QMap<QString, QString>;

// What every named input of the dialog shows, and whether it can be typed
// into.
Form formOf(const QWidget *dialog)
{
    Form form;
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name == u"ChkContinueAdd"_s)
            continue;
        QString value;
        if (auto *box = qobject_cast<const HCText *>(w)) {
            value = box->Text();
        } else if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
            value = edit->text();
        } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (!button->isCheckable())
                continue;
            value = button->isChecked() ? u"ticked"_s : u"unticked"_s;
        } else if (auto *combo = qobject_cast<const QComboBox *>(w)) {
            value = combo->currentText();
        } else if (auto *grid = qobject_cast<const SpreadGrid *>(w)) {
            value = grid->GetText(1, 1);
        } else {
            continue;
        }
        if (!w->isEnabled())
            value += u" (off)"_s;
        form.insert(name, value);
    }
    return form;
}

template <typename T>
T *input(QWidget *dialog, const QString &name)
{
    return Control<T>(dialog, name);
}

void set(QWidget *dialog, const QString &name, const QString &text)
{
    input<HCText>(dialog, name)->setText(text);
}

// The party of a receipt or payment chosen from the box's list.
void chooseParty(QWidget *dialog, const QString &name)
{
    auto *combo = input<QComboBox>(dialog, u"cmbClient"_s);
    const int index = combo->findText(name, Qt::MatchEndsWith);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
}

using ContinueAdd = TransactionTest;

} // namespace

TEST_F(ContinueAdd, AfterASaveTheFormIsAsANewOneInEveryDialog)
{
    recordtest::insertParty(u"김고객"_s, 0, Money::fromWon(35000), 100);
    recordtest::insertParty(u"이공급"_s, 1, Money::fromWon(50000), 0);

    struct Case {
        const char *dialog;
        // The dialog as its list opens it for adding: Mode 1, the box ticked.
        std::function<MasterEditDialog *()> make;
        // A record typed as a user types it, every input the dialog used to
        // keep for the next record among them.
        std::function<void(QWidget *)> fill;
        QStringList once;   // the inputs the old rule kept
        QString table;
    };
    const Case cases[] = {
        {"FrmProductSub", [] { return new FrmProductSub; },
         [](QWidget *d) {
             set(d, u"HCTxtName"_s, u"샴푸"_s);
             input<QCheckBox>(d, u"chkNotManage"_s)->click();
             set(d, u"HCTxtUnitName"_s, u"EA"_s);
             set(d, u"HCTxtQuantity"_s, u"5"_s);
             set(d, u"HCTxtPrice0"_s, u"15000"_s);
             set(d, u"HCTxtMemo"_s, u"병"_s);
         },
         {u"chkNotManage"_s, u"HCTxtUnitName"_s, u"HCTxtQuantity"_s}, u"상품"_s},
        {"FrmClientSub",
         [] {
             auto *d = new FrmClientSub;
             d->setPartyKind(0);
             return d;
         },
         [](QWidget *d) {
             set(d, u"HCTxtName0"_s, u"홍길동"_s);
             set(d, u"HCTxtName1"_s, u"길동"_s);
             set(d, u"HCTxtMemo"_s, u"단골"_s);
             set(d, u"HCTxtMoneyLeft"_s, u"1000"_s);
             input<QCheckBox>(d, u"chkMDay"_s)->click();
             for (QRadioButton *kind : d->findChildren<QRadioButton *>()) {
                 if (!kind->isChecked()) {
                     kind->click();
                     break;
                 }
             }
         },
         {u"optType1"_s}, u"고객"_s},
        {"FrmEmployeSub", [] { return new FrmEmployeSub; },
         [](QWidget *d) {
             set(d, u"HCTxtName"_s, u"이미용"_s);
             input<QLineEdit>(d, u"mbJoinDay"_s)->setText(u"2025-03-01"_s);
             input<QLineEdit>(d, u"mbLeaveDay"_s)->setText(u"2025-12-31"_s);
         },
         {u"mbJoinDay"_s, u"mbLeaveDay"_s}, u"직원"_s},
        {"FrmCreditCardSub", [] { return new FrmCreditCardSub; },
         [](QWidget *d) {
             set(d, u"HCTxtName"_s, u"국민카드"_s);
             set(d, u"HCTxtCharge"_s, u"3.5"_s);
         },
         {u"HCTxtCharge"_s}, u"신용카드"_s},
        {"FrmRcvSub", [] { return new FrmRcvSub; },
         [](QWidget *d) {
             chooseParty(d, u"김고객"_s);
             SetDateBoxText(input<QWidget>(d, u"spDate"_s), u"2026-03-10"_s);
             static_cast<FrmRcvSub *>(d)->amountBox()->setText(u"10000"_s);
             set(d, u"HCTxtMemo"_s, u"현금"_s);
         },
         {u"cmbClient"_s, u"spDate"_s}, u"수금"_s},
        {"FrmPaySub", [] { return new FrmPaySub; },
         [](QWidget *d) {
             chooseParty(d, u"이공급"_s);
             SetDateBoxText(input<QWidget>(d, u"spDate"_s), u"2026-03-10"_s);
             static_cast<FrmPaySub *>(d)->amountBox()->setText(u"20000"_s);
         },
         {u"cmbClient"_s, u"spDate"_s}, u"지불"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        msg.clear();
        std::unique_ptr<MasterEditDialog> dialog(c.make());
        dialog->setMode(1);
        dialog->setContinueAdd(true);
        ShowActive(dialog.get());
        const Form fresh = formOf(dialog.get());
        for (const QString &name : c.once)
            ASSERT_TRUE(fresh.contains(name)) << name.toStdString();

        c.fill(dialog.get());
        const Form typed = formOf(dialog.get());
        for (const QString &name : c.once)
            EXPECT_NE(typed.value(name), fresh.value(name)) << name.toStdString() << " was typed";
        const int rows = recordtest::scalar(u"SELECT COUNT(*) FROM "_s + c.table).toInt();

        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog.get(), Qt::Key_F2);
        SettleEvents();
        EXPECT_EQ(msg.floatMessages(), QStringList{u"자료가 저장되었습니다."_s});
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + c.table).toInt(), rows + 1) << "the record was saved";
        ASSERT_TRUE(dialog->isVisible()) << "the dialog stays for the next record";
        EXPECT_TRUE(dialog->ChkContinueAdd()->isChecked());

        const Form next = formOf(dialog.get());
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            EXPECT_EQ(next.value(it.key()), it.value()) << it.key().toStdString();
        dialog->reject();
    }
}
