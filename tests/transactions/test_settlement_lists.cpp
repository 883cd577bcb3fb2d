// The receipt and payment lists: the query without a window (kinds, the
// point receipt's amount, the card column, the filters), and the windows
// driven by keys, adding, editing and deleting through the dialogs with the
// running totals checked.

#include "tests/transactions/TransactionFixture.h"

#include "records/CPayment.h"
#include "records/CReceive.h"
#include "reportdata/SettlementListReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "tests/testkit/ModalHelper.h"
#include "transactions/FrmPayList.h"
#include "transactions/FrmRcvList.h"
#include "transactions/FrmRcvSub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using recordtest::insertParty;
using recordtest::scalar;

namespace {

// The fixture's helpers put receipts straight into the records and read results back as text, so
// each test compares plain strings.
class SettlementLists : public TransactionTest
{
protected:
    // Starts from ClearField so no field carries over from an earlier receipt. A card code other
    // than 0 also sets a 100-won charge, and card 0 leaves the charge as an empty Money. The test
    // fails if Save refuses, but the code is returned either way.
    static int receive(int client, int kind, int won, const QString &date, int card = 0, int points = 0)
    {
        CReceive r;
        r.ClearField();
        r.setFldClientCode(client);
        r.setFldType(kind);
        r.setFldAmount(Money::fromWon(won));
        r.setFldReceiveDate(date);
        r.setFldCardCode(card);
        r.setFldCharge(card ? Money::fromWon(100) : Money());
        r.setFldUsePoint(points);
        EXPECT_TRUE(r.Save(true));
        return r.fldCode();
    }
    // Binds `q.params` in order to the positional placeholders and turns every column of every row
    // into a string. On a failed exec, the SQL text goes into the failure message and the row list
    // comes back empty.
    static QList<QStringList> rowsOf(const ReportQuery &q)
    {
        QSqlQuery s(g_cnMain);
        s.prepare(q.sql);
        for (const QVariant &v : q.params)
            s.addBindValue(v);
        EXPECT_TRUE(s.exec()) << q.sql.toStdString();
        QList<QStringList> rows;
        while (s.next()) {
            QStringList row;
            for (int i = 0; i < s.record().count(); ++i)
                row << s.value(i).toString();
            rows << row;
        }
        return rows;
    }
    // Grid rows count from 1 up to MaxRows inclusive, so in the list windows the last entry is the
    // total row.
    static QStringList column(const SpreadGrid *grid, int col)
    {
        QStringList texts;
        for (int row = 1; row <= grid->MaxRows(); ++row)
            texts << grid->CellText(col, row);
        return texts;
    }
};

// Four receipts go in, three of them in March and one in April. Kinds 0, 1 and 2 read back as 현금,
// 카드 and 포인트.
TEST_F(SettlementLists, ReceiptQueryNamesTheKindsAndFilters)
{
    // The apostrophe in the name must come back unchanged in the query's rows.
    const int kim = insertParty(u"김'고객"_s, 0, Money::fromWon(100000), 5000);
    const int lee = insertParty(u"이고객"_s, 0, Money::fromWon(100000));
    const int card = addCard(u"국민카드"_s, 2);
    receive(kim, 0, 1000, u"2026-03-01"_s);
    receive(lee, 1, 2000, u"2026-03-02"_s, card);
    // This receipt stores 3,000 won and 3,000 points, yet the expected row shows an amount of 0:
    // the query reports no money for a point receipt.
    receive(kim, 2, 3000, u"2026-03-02"_s, 0, 3000);
    receive(kim, 0, 4000, u"2026-04-01"_s);
    const auto report = SettlementListReport::receipts();
    struct Case {
        const char *what;
        SettlementListReport::Filter filter;
        QList<QStringList> rows;   // date, name, kind, amount (as stored units), card, points
    };
    // The amount is built the way Money stores it, so the comparison holds whatever units the
    // column uses.
    const auto r = [](const QString &d, const QString &n, const QString &k, int won, const QString &c, int p) {
        return QStringList{d, n, k, Money::fromWon(won).toVariant().toString(), c, QString::number(p)};
    };
    const Case cases[] = {
        {"the month, every kind; a point receipt brings no money", {u"2026-03-01"_s, u"2026-03-31"_s},
         {r(u"2026-03-01"_s, u"김'고객"_s, u"현금"_s, 1000, QString(), 0),
          r(u"2026-03-02"_s, u"이고객"_s, u"카드"_s, 2000, u"국민카드"_s, 0),
          r(u"2026-03-02"_s, u"김'고객"_s, u"포인트"_s, 0, QString(), 3000)}},
        {"one customer", {u"2026-03-01"_s, u"2026-04-30"_s, kim},
         {r(u"2026-03-01"_s, u"김'고객"_s, u"현금"_s, 1000, QString(), 0),
          r(u"2026-03-02"_s, u"김'고객"_s, u"포인트"_s, 0, QString(), 3000),
          r(u"2026-04-01"_s, u"김'고객"_s, u"현금"_s, 4000, QString(), 0)}},
        {"one kind", {u"2026-03-01"_s, u"2026-04-30"_s, 0, 1},
         {r(u"2026-03-02"_s, u"이고객"_s, u"카드"_s, 2000, u"국민카드"_s, 0)}},
        {"from after to: nothing", {u"2026-03-31"_s, u"2026-03-01"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> got;
        // Keeps only query columns 1 to 4, 7 and 8, which the Case comment names in that order;
        // the other columns are not checked here.
        for (const QStringList &row : rowsOf(report.query(c.filter)))
            got << QStringList{row[1], row[2], row[3], row[4], row[7], row[8]};
        EXPECT_EQ(got, c.rows);
    }
}

TEST_F(SettlementLists, ReceiptListAddsEditsAndDeletesThroughTheDialogWithTheTotalRowLast)
{
    const int kim = insertParty(u"김고객"_s, 0, Money::fromWon(50000));
    receive(kim, 0, 1000, u"2026-03-15"_s);
    FrmRcvList list;
    ShowActive(&list);
    SpreadGrid *grid = list.spList();
    EXPECT_EQ(column(grid, 2), (QStringList{u"2026-03-15"_s, u"[합 계]"_s})) << "viewed on first showing";
    EXPECT_EQ(grid->CellText(5, 2), u"1,000"_s);

    // Edit and delete on the total row name nothing.
    grid->SetActiveCell(2, 2);
    // Each msg.expect is queued before the key that raises the message. Row 2 is the total row, so
    // F3 and F4 find no receipt to edit or delete.
    msg.expect(u"MsgInfo"_s, u"수정할 수금자료를 선택하세요."_s);
    key(grid, Qt::Key_F3);
    msg.expect(u"MsgInfo"_s, u"삭제할 수금자료를 선택하세요."_s);
    key(grid, Qt::Key_F4);

    // Add two, one after another; the second is another day and kind.
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmRcvSub *>(w);
        ASSERT_NE(dlg, nullptr);
        // The continue-add box starts checked. F2 therefore saves and keeps the dialog open with
        // the amount cleared, and Escape closes it after the second save.
        EXPECT_TRUE(dlg->ChkContinueAdd()->isChecked());
        dlg->setClientID(kim);
        typeInto(dlg->amountBox(), u"2000"_s);
        key(dlg->amountBox(), Qt::Key_F2);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->amountBox()->text(), u"0"_s) << "cleared for the next";
        dlg->setClientID(kim);
        SetDateBoxText(dlg->findChild<QWidget *>(u"spDate"_s), u"2025-01-01"_s);
        typeInto(dlg->amountBox(), u"3000"_s);
        key(dlg->amountBox(), Qt::Key_F2);
        key(dlg->amountBox(), Qt::Key_Escape);
    });
    // F2 opens the add dialog, and the OnNextModal callback above drives it while it is modal.
    key(grid, Qt::Key_F2);
    ShowActive(&list);
    // The total row is 1,000 + 2,000 + 3,000 = 6,000.
    EXPECT_EQ(column(grid, 5), (QStringList{u"1,000"_s, u"2,000"_s, u"3,000"_s, u"6,000"_s}));
    EXPECT_EQ(grid->CellText(2, 3), u"2025-01-01"_s) << "a new row stands above the total row until the next view";
    EXPECT_EQ(grid->CellText(4, 3), u"현금"_s);
    // The balance is 50,000 − 1,000 − 2,000 − 3,000 = 44,000.
    EXPECT_EQ(balanceOf(kim), Money::fromWon(44000));
    expectTotals();

    // Edit the second row.
    grid->SetActiveCell(3, 2);
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmRcvSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), u"입금 수정"_s);
        EXPECT_TRUE(dlg->ChkContinueAdd()->isHidden());
        typeInto(dlg->amountBox(), u"2500"_s);
        key(dlg->amountBox(), Qt::Key_F2);
    });
    // The active cell is column 3 of row 2, so F3 edits the 2,000 receipt. Its new amount makes
    // the total 1,000 + 2,500 + 3,000 = 6,500, and the cursor stays on row 2.
    key(grid, Qt::Key_F3);
    ShowActive(&list);
    EXPECT_EQ(column(grid, 5), (QStringList{u"1,000"_s, u"2,500"_s, u"3,000"_s, u"6,500"_s}));
    EXPECT_EQ(grid->ActiveRow(), 2);
    expectTotals();

    // Delete it: No keeps it, Yes removes row and record.
    msg.expect(u"MsgYesNo"_s, u"선택된 수금자료를 정말로 삭제 하시겠습니까?"_s, vbNo);
    key(grid, Qt::Key_F4);
    // Answering No leaves all four rows, including the total row.
    EXPECT_EQ(grid->MaxRows(), 4);
    msg.expect(u"MsgYesNo"_s, u"선택된 수금자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    key(grid, Qt::Key_F4);
    // Answering Yes removes the 2,500 row, leaving 1,000 + 3,000 = 4,000. The balance becomes
    // 50,000 − 1,000 − 3,000 = 46,000.
    EXPECT_EQ(column(grid, 5), (QStringList{u"1,000"_s, u"3,000"_s, u"4,000"_s}));
    EXPECT_EQ(count(u"수금"_s), 2);
    EXPECT_EQ(balanceOf(kim), Money::fromWon(46000));
    expectTotals();

    // A header sort keeps the total row last; a view rereads the period.
    grid->horizontalHeader()->sectionClicked(4);
    SettleEvents();
    EXPECT_EQ(grid->CellText(2, grid->MaxRows()), u"[합 계]"_s);
    EXPECT_EQ(grid->CellText(5, grid->MaxRows()), u"4,000"_s);
    // F5 rereads the period. The 2025 receipt falls outside it, leaving one 1,000 row and a total
    // of 1,000.
    key(grid, Qt::Key_F5);
    EXPECT_EQ(column(grid, 5), (QStringList{u"1,000"_s, u"1,000"_s})) << "the 2025 receipt is outside the period";
}

TEST_F(SettlementLists, PaymentListFiltersByKindAtOnceAndDeletesWithItsOwnTexts)
{
    const int lee = insertParty(u"이공급"_s, 1, Money::fromWon(90000));
    for (int kind : {0, 1}) {
        CPayment p;
        p.ClearField();
        p.setFldClientCode(lee);
        p.setFldType(kind);
        p.setFldAmount(Money::fromWon(10000 * (kind + 1)));
        p.setFldPaymentDate(u"2026-03-15"_s);
        ASSERT_TRUE(p.Save(true));
    }
    FrmPayList list;
    ShowActive(&list);
    SpreadGrid *grid = list.spList();
    EXPECT_EQ(list.windowTitle(), u"출금 현황"_s);
    EXPECT_EQ(grid->MaxCols(), 8);
    // The two payments are 10,000 (kind 0) and 20,000 (kind 1), and the total row adds them to
    // 30,000.
    EXPECT_EQ(column(grid, 5), (QStringList{u"10,000"_s, u"20,000"_s, u"30,000"_s}));
    // Changing the combo refilters with no F5. Only the kind-1 payment is left, shown as 카드 above
    // the total row, whose kind cell is empty.
    list.findChild<QComboBox *>(u"cmbType"_s)->setCurrentIndex(2);
    SettleEvents();
    EXPECT_EQ(column(grid, 4), (QStringList{u"카드"_s, QString()}));
    // After the filter, row 1 is the only payment left, so F4 deletes the 20,000 one.
    grid->SetActiveCell(3, 1);
    msg.expect(u"MsgYesNo"_s, u"선택된 지불자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    key(grid, Qt::Key_F4);
    EXPECT_EQ(grid->MaxRows(), 1);
    EXPECT_EQ(grid->CellText(5, 1), u"0"_s);
    // 80,000 is 90,000 less only the 10,000 payment that remains.
    EXPECT_EQ(balanceOf(lee), Money::fromWon(80000));
    expectTotals();
}

}
