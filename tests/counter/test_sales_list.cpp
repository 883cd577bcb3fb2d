// The sales grid of the main window: the load of a period with its entry
// row, the filters of the filter bar, the subtotal rows of the orders and
// the totals row after a load, a sort and a removed line, the records the
// edit dialogs report, and the column widths.

#include "tests/counter/CounterFixture.h"

#include "shell/Globals.h"

#include "masterdata/MasterDataWindows.h"
#include "records/CClient.h"
#include "records/CEmploye.h"
#include "records/CProduct.h"

#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modSpread60.h"
#include "shell/modOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

class SalesList : public CounterTest
{
protected:
    void setPeriod(const QString &from, const QString &to)
    {
        SetDateBoxText(child<SpreadGrid>(u"spDate0"_s), from);
        SetDateBoxText(child<SpreadGrid>(u"spDate1"_s), to);
    }
    void view() { child<QPushButton>(u"btnView"_s)->click(); }
};

} // namespace

TEST_F(SalesList, LoadsTodayWithTheEntryRowLast)
{
    const int first = line(u"2026-03-15"_s, u"09:00"_s, kim, 15000);
    const int second = line(u"2026-03-15"_s, u"10:00"_s, lee, 30000);
    line(u"2026-03-14"_s, u"10:00"_s, lee, 7000);
    open();
    EXPECT_EQ(main->windowTitle().left(5), u"누리빗 v"_s);
    EXPECT_TRUE(main->windowTitle().endsWith(u" 『 "_s + g_sDBPath + u" 』"_s));
    ASSERT_EQ(list()->MaxRows(), 3);
    EXPECT_EQ(column(SalesCol::SaleCode), (QStringList{QString::number(first), QString::number(second), QString()}));
    EXPECT_EQ(list()->GetText(SalesCol::SaleDate, 3), u"2026-03-15"_s);
    EXPECT_EQ(list()->GetText(SalesCol::ClientName, 1), u"김민지"_s);
    EXPECT_EQ(list()->CellText(SalesCol::Total, 2), u"30,000"_s);
    EXPECT_EQ(list()->ActiveRow(), 3);
    EXPECT_EQ(list()->ActiveCol(), SalesCol::ClientName);
    EXPECT_EQ(total()->GetText(SalesCol::SaleDate, 1), u"[합 계]"_s);
    expectTotalsMatchStoredLines();
    EXPECT_EQ(total()->GetText(SalesCol::Total, 1), u"45000"_s);

    // A period without sales: only the entry row, zero totals.
    setPeriod(u"2026-01-01"_s, u"2026-01-31"_s);
    view();
    EXPECT_EQ(list()->MaxRows(), 1);
    EXPECT_EQ(list()->GetText(SalesCol::SaleDate, 1), u"2026-03-15"_s);
    EXPECT_EQ(total()->GetText(SalesCol::Total, 1), u"0"_s);
}

TEST_F(SalesList, FilterBarCombinations)
{
    RegisterMasterDataWindows();   // the customer picker looks a typed name up
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객명 = 'O''Brien Park' WHERE 고객코드 = ?"_s, {park}));
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (2, '50%', 0)"_s));
    line(u"2026-03-10"_s, u"10:00"_s, kim, 1000, 1, 0, 0, 1, 0);
    line(u"2026-03-11"_s, u"10:00"_s, park, 2000, 1, 0, 0, 1, 1);
    line(u"2026-03-12"_s, u"10:00"_s, kim, 3000, 1, 0, 0, 1, 2);
    line(u"2026-02-01"_s, u"10:00"_s, park, 4000, 1, 0, 0, 1, 2);
    open();
    auto *client = child<QComboBox>(u"cmbClient"_s);
    auto *category = child<QComboBox>(u"cmbSaleType"_s);
    ASSERT_EQ(category->count(), 4) << "a blank item and three categories";

    const struct {
        const char *what;
        QString from, to, client;
        int category;
        QStringList amounts;
    } cases[] = {
        {"period", u"2026-03-01"_s, u"2026-03-31"_s, {}, 0, {u"1000"_s, u"2000"_s, u"3000"_s}},
        {"customer with a quote", u"2026-01-01"_s, u"2026-03-31"_s, CodeNameText(park, u"O'Brien Park"_s), 0,
         {u"4000"_s, u"2000"_s}},
        {"category named %", u"2026-01-01"_s, u"2026-03-31"_s, {}, 3, {u"4000"_s, u"3000"_s}},
        {"customer and category", u"2026-03-01"_s, u"2026-03-31"_s, CodeNameText(park, u"O'Brien Park"_s), 2,
         {u"2000"_s}},
        {"a full name with a blank typed: looked up as it stands", u"2026-03-10"_s, u"2026-03-11"_s,
         u"O'Brien Park"_s, 0, {u"2000"_s}},
        {"a name typed and not yet looked up: looked up first", u"2026-03-10"_s, u"2026-03-11"_s, u"김민"_s, 0,
         {u"1000"_s}},
    };
    for (const auto &c : cases) {
        setPeriod(c.from, c.to);
        client->setEditText(c.client);
        category->setCurrentIndex(c.category);
        view();
        QStringList amounts;
        for (int row = 1; row < list()->MaxRows(); ++row) {
            if (!list()->GetText(SalesCol::SaleCode, row).isEmpty())
                amounts << list()->GetText(SalesCol::Total, row);
        }
        EXPECT_EQ(amounts, c.amounts) << c.what;
        expectTotalsMatchStoredLines();
    }
    // A name with a blank that names nobody is told and loads nothing: the
    // box names again the customer the list holds (김민지, of the last case).
    const QString listed = client->currentText();
    ASSERT_EQ(listed, CodeNameText(kim, u"김민지"_s));
    setPeriod(u"2026-03-10"_s, u"2026-03-12"_s);
    client->setEditText(u"김 손님"_s);
    msg.expect(u"MsgBox"_s, u"[김 손님]고객은(는) 등록되어 있지 않습니다."_s);
    view();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(client->currentText(), listed);
    QStringList amounts;
    for (int row = 1; row < list()->MaxRows(); ++row) {
        if (!list()->GetText(SalesCol::SaleCode, row).isEmpty())
            amounts << list()->GetText(SalesCol::Total, row);
    }
    EXPECT_EQ(amounts, QStringList{u"1000"_s}) << "the list as it was, never every customer's";
}

TEST_F(SalesList, OneCustomerWithEscBackToAll)
{
    line(u"2026-01-05"_s, u"10:00"_s, kim, 1000);
    line(u"2026-03-15"_s, u"10:00"_s, kim, 2000);
    line(u"2026-03-15"_s, u"11:00"_s, lee, 3000);
    open();
    auto *onlyOne = child<QCheckBox>(u"chkOnlyOne"_s);
    QTest::mouseClick(onlyOne, Qt::LeftButton, {}, QPoint(4, onlyOne->height() / 2));
    EXPECT_EQ(GetAppSetting(u"매출_검색고객만"_s), u"1"_s);
    QWidget *focus = FocusAfterQueue();
    EXPECT_TRUE(focus == list() || list()->isAncestorOf(focus)) << "ticking moves to the grid";

    // A customer entered while the box is ticked: every line of his, by date.
    main->RefreshSheet(kim);
    EXPECT_EQ(column(SalesCol::Total), (QStringList{u"1000"_s, u"2000"_s, QString()}));

    // Esc: the period for every customer again.
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Escape);
    EXPECT_EQ(column(SalesCol::Total), (QStringList{u"2000"_s, u"3000"_s, QString()}));

    // Unticked and an empty customer box: Esc does not reload.
    QTest::mouseClick(onlyOne, Qt::LeftButton, {}, QPoint(4, onlyOne->height() / 2));
    EXPECT_EQ(GetAppSetting(u"매출_검색고객만"_s), u"0"_s);
    list()->SetText(SalesCol::Memo, 1, u"표시"_s);
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Escape);
    EXPECT_EQ(list()->GetText(SalesCol::Memo, 1), u"표시"_s);
}

TEST_F(SalesList, SubtotalsByCustomerAfterLoadSortAndDelete)
{
    // Orders: kim x2, lee x1, park x3 (one day, in time order).
    line(u"2026-03-15"_s, u"09:00"_s, kim, 10000, 1, 500, 10, 1);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 25000, 2, 0, 25, 2);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 7000, 1, 0, 7, 1);
    line(u"2026-03-15"_s, u"09:20"_s, park, 30000, 1, 1000, 30, 2);
    line(u"2026-03-15"_s, u"09:20"_s, park, 12000, 1, 0, 12, 1);
    line(u"2026-03-15"_s, u"09:20"_s, park, 8000, 1.5, 0, 8, 1);
    open();
    const QString sub = kSubTotalLabel;
    const QString today = u"2026-03-15"_s;
    EXPECT_EQ(column(SalesCol::SaleDate),
              (QStringList{today, today, sub, today, today, today, today, sub, today}));
    EXPECT_EQ(list()->GetText(SalesCol::Total, 3), u"35000"_s);
    EXPECT_EQ(list()->GetText(SalesCol::Discount, 3), u"500"_s);
    EXPECT_EQ(list()->GetText(SalesCol::Point, 3), u"35"_s);
    EXPECT_EQ(list()->GetText(SalesCol::Quantity, 3), u"3"_s);
    EXPECT_EQ(list()->GetText(SalesCol::Total, 8), u"50000"_s);
    EXPECT_EQ(list()->GetText(SalesCol::Quantity, 8), u"3.5"_s);
    EXPECT_TRUE(list()->IsLocked(SalesCol::Quantity, 3));
    EXPECT_TRUE(list()->IsBold(SalesCol::SaleDate, 3));
    EXPECT_EQ(list()->BackColor(SalesCol::Memo, 3), GetSubTotalRowColor());
    EXPECT_TRUE(list()->GetText(SalesCol::ClientCode, 3).isEmpty());
    expectTotalsMatchStoredLines();
    // The hidden sums count the subtotal rows; the totals row does not.
    EXPECT_EQ(list()->GetText(SalesCol::SumTotal, 1), u"177000"_s);
    EXPECT_EQ(total()->GetText(SalesCol::Total, 1), u"92000"_s);

    // The order subtotal of the active row's order.
    list()->SetActiveCell(SalesCol::ProductName, 6);
    main->sheet()->subTotals().DispCurSubTot(kActiveCell);
    EXPECT_EQ(total()->GetText(SalesCol::ProductName, 1), u"[주문소계: 50,000]"_s);
    EXPECT_EQ(main->sheet()->subTotals().GetOrderFirstRow(6), 5);

    // Sort by amount: the entry row stays last, subtotals are made anew for
    // the runs the new order gives (none here), the totals stay.
    QHeaderView *header = list()->horizontalHeader();
    const int x = header->sectionViewportPosition(SalesCol::Total - 1) + header->sectionSize(SalesCol::Total - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    SettleEvents();
    EXPECT_EQ(column(SalesCol::Total),
              (QStringList{u"7000"_s, u"8000"_s, u"10000"_s, u"12000"_s, u"25000"_s, u"30000"_s, QString()}));
    EXPECT_EQ(list()->GetText(SalesCol::SaleDate, 7), today);
    EXPECT_FALSE(column(SalesCol::SaleDate).contains(sub));
    expectTotalsMatchStoredLines();

    // Back in load order, then the first line of kim's two-line order goes:
    // its "[소 계]" must go with it, not keep the sum of both.
    main->RefreshSheet(0);
    main->sheet()->RemoveLine(1);
    EXPECT_EQ(column(SalesCol::SaleDate), (QStringList{today, today, today, today, today, sub, today}));
    // The last line of park's order: the subtotal follows.
    main->sheet()->RemoveLine(5);
    EXPECT_EQ(list()->GetText(SalesCol::SaleDate, 5), sub);
    EXPECT_EQ(list()->GetText(SalesCol::Total, 5), u"42000"_s);
    EXPECT_EQ(total()->GetText(SalesCol::ProductName, 1), u"[주문소계: 42,000]"_s);
    // The first line of an order in the middle (park now rows 3-4).
    main->sheet()->RemoveLine(3);
    EXPECT_EQ(column(SalesCol::SaleDate), (QStringList{today, today, today, today}));
    SettleEvents();
    expectTotalsMatchStoredLines();
}

TEST_F(SalesList, OneCustomerGroupsByDate)
{
    line(u"2026-03-01"_s, u"09:00"_s, kim, 1000);
    line(u"2026-03-01"_s, u"10:00"_s, kim, 2000);
    line(u"2026-03-02"_s, u"10:00"_s, kim, 3000);
    open();
    main->RefreshSheet(kim);
    EXPECT_EQ(column(SalesCol::SaleDate), (QStringList{u"2026-03-01"_s, u"2026-03-01"_s, kSubTotalLabel,
                                                       u"2026-03-02"_s, u"2026-03-15"_s}));
    EXPECT_EQ(list()->GetText(SalesCol::Total, 3), u"3000"_s);
    expectTotalsMatchStoredLines();
}

TEST_F(SalesList, RowReadersAndEntryRowDate)
{
    const int code = line(u"2026-03-15"_s, u"09:00"_s, lee, 1000);
    open();
    EXPECT_EQ(main->sheet()->GetRowClientCode(1), lee);
    EXPECT_EQ(main->sheet()->GetRowSaleCode(1), code);
    EXPECT_EQ(main->sheet()->GetRowSaleCode(kActiveCell), 0) << "the entry row";
    main->state().m_sLastDate = u"2026-03-13"_s;
    main->RefreshSheet(0);
    EXPECT_EQ(list()->GetText(SalesCol::SaleDate, list()->MaxRows()), u"2026-03-13"_s);
}

TEST_F(SalesList, LoadedSubtotalsAreThoseInsertedIntoTheFilledGrid)
{
    // The load puts the "[소 계]" rows in with the lines; the grid routine
    // that the sort and queued lines use must give the very same rows.
    // Orders of one, two and three lines, customers with two orders, and a
    // last line closed by the entry row.
    line(u"2026-03-14"_s, u"09:00"_s, kim, 1000, 1, 100, 1);
    line(u"2026-03-14"_s, u"09:00"_s, kim, 2000, 2.5, 0, 2);
    line(u"2026-03-14"_s, u"09:30"_s, lee, 3000);
    line(u"2026-03-14"_s, u"10:00"_s, park, 4000, 1, 0, 4);
    line(u"2026-03-14"_s, u"10:00"_s, park, 5000, 1, 50, 5);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 6000);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 7000, 1, 0, 7);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 8000);
    line(u"2026-03-15"_s, u"11:00"_s, park, 9000);
    line(u"2026-03-15"_s, u"12:00"_s, lee, 10000, 3);
    line(u"2026-03-15"_s, u"12:00"_s, lee, 11000);
    line(u"2026-03-16"_s, u"09:00"_s, kim, 12000);
    open();
    setPeriod(u"2026-03-14"_s, u"2026-03-16"_s);

    auto snapshot = [this] {
        QStringList rows;
        for (int row = 1; row <= list()->MaxRows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= SalesCol::DataCols; ++col)
                cells << list()->GetText(col, row);
            cells << QString::number(list()->IsLocked(SalesCol::Memo, row))
                  << QString::number(list()->IsBold(SalesCol::ProductName, row))
                  << list()->BackColor(SalesCol::SaleDate, row).name();
            rows << cells.join(u'|');
        }
        return rows;
    };
    const struct {
        const char *what;
        int customer;
        bool byDate;
        int subTotalRows;
    } cases[] = {
        {"by customer", 0, false, 4},
        {"one customer by date", kim, true, 2},
    };
    for (const auto &c : cases) {
        main->RefreshSheet(c.customer);
        const QStringList loaded = snapshot();
        EXPECT_EQ(loaded.filter(kSubTotalLabel).size(), c.subTotalRows) << c.what;
        const QString totals = total()->GetText(SalesCol::Total, 1);
        expectTotalsMatchStoredLines();

        for (int row = list()->MaxRows() - 1; row >= 1; --row) {
            if (list()->GetText(SalesCol::SaleDate, row) == kSubTotalLabel) {
                list()->DeleteRows(row, 1);
                list()->SetMaxRows(list()->MaxRows() - 1);
            }
        }
        main->sheet()->subTotals().InsertSheetSubTotals(1, c.byDate);
        EXPECT_EQ(snapshot(), loaded) << c.what;
        EXPECT_EQ(total()->GetText(SalesCol::Total, 1), totals) << c.what;
    }
}

TEST_F(SalesList, EditDialogsReportTheirSavedRecords)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    open();
    auto *client = child<QComboBox>(u"cmbClient"_s);
    auto *clientId = child<QLineEdit>(u"txtClientID"_s);
    const int items = client->count();
    const int kimItem = client->findText(CodeNameText(kim, u"김민지"_s));
    ASSERT_GE(kimItem, 0);
    // A marker the grid loses only when it is reloaded.
    auto mark = [this] { list()->SetText(SalesCol::Memo, 1, u"표시"_s); };
    auto reloaded = [this] { return list()->GetText(SalesCol::Memo, 1) != u"표시"_s; };

    // A customer added from this window: remembered and offered in the box.
    mark();
    CClient added;
    added.setFldCode(77);
    added.setFldName(u"최하늘"_s);
    main->LinkUpdateClient(added, true);
    EXPECT_EQ(main->m_lNewAddedCode, 77);
    EXPECT_EQ(main->m_sNewAddedName, u"최하늘"_s);
    ASSERT_EQ(client->count(), items + 1);
    EXPECT_EQ(client->itemText(items), CodeNameText(77, u"최하늘"_s));
    EXPECT_FALSE(reloaded());

    // The current customer saved with the same name: shown in the customer
    // panel, no reload.
    CClient same;
    same.setFldCode(kim);
    same.setFldName(u"김민지"_s);
    main->LinkUpdateClient(same, false);
    EXPECT_EQ(clientId->text(), QString::number(kim));
    EXPECT_FALSE(reloaded());

    // A new name: the box item is replaced in place and the list reloaded
    // with it.
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객명 = '김민서' WHERE 고객코드 = ?"_s, {kim}));
    client->setCurrentIndex(kimItem);
    CClient renamed;
    renamed.setFldCode(kim);
    renamed.setFldName(u"김민서"_s);
    main->LinkUpdateClient(renamed, false);
    EXPECT_EQ(client->itemText(kimItem), CodeNameText(kim, u"김민서"_s));
    EXPECT_EQ(client->count(), items + 1);
    EXPECT_EQ(client->currentText(), CodeNameText(kim, u"김민서"_s));
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(list()->GetText(SalesCol::ClientName, 1), u"김민서"_s);
    EXPECT_EQ(clientId->text(), QString::number(kim));

    // Products and staff: the code and name, added or edited alike.
    mark();
    auto expectNoted = [this](auto record, int code, const QString &name, bool add, auto link) {
        record.setFldCode(code);
        record.setFldName(name);
        (main->*link)(record, add);
        EXPECT_EQ(main->m_lNewAddedCode, code) << name.toStdString();
        EXPECT_EQ(main->m_sNewAddedName, name) << name.toStdString();
    };
    expectNoted(CProduct(), 31, u"염색"_s, true, &FrmMain::LinkUpdateProduct);
    expectNoted(CProduct(), 32, u"클리닉"_s, false, &FrmMain::LinkUpdateProduct);
    expectNoted(CEmploye(), 5, u"한디자이너"_s, true, &FrmMain::LinkUpdateEmploye);
    expectNoted(CEmploye(), 6, u"윤실장"_s, false, &FrmMain::LinkUpdateEmploye);
    EXPECT_FALSE(reloaded());
}

TEST_F(SalesList, ColumnWidthsGoToTheTotalsRowAndTheSettingsFile)
{
    open();
    const int col = SalesCol::ClientName;
    const int before = list()->ColWidthPixels(col);
    ASSERT_EQ(total()->ColWidthPixels(col), before);
    // The user drags the right edge of the column 40 pixels wider.
    DragColumnEdge(list(), col, 40);
    SettleEvents();
    ASSERT_EQ(list()->ColWidthPixels(col), before + 40);
    EXPECT_EQ(total()->ColWidthPixels(col), before + 40);
    EXPECT_EQ(ReadFormIni(main->objectName(), u"spList_ColsWidth"_s, QString::number(col), QString()),
              FormIniNumber(list()->ColWidth(col)));
    // The other columns keep theirs, and nothing else was stored.
    EXPECT_EQ(total()->ColWidthPixels(SalesCol::ProductName), list()->ColWidthPixels(SalesCol::ProductName));
    EXPECT_TRUE(ReadFormIni(main->objectName(), u"spList_ColsWidth"_s, QString::number(SalesCol::ProductName),
                            QString()).isEmpty());
}
