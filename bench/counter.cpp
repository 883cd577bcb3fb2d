// The sales list of the main window on a generated five-year shop (about
// 550,000 sale lines): RefreshSheet of one day, of one month, and of every
// line of the busiest customer, from the query to the painted grid; beside
// each, its floor: the same SELECT stepped through on the bare connection
// plus the grid fill (SetBlock) and paint of the same rows.

#include "bench/shopgen/ShopGenerator.h"
#include "counter/SalesCellEntry.h"
#include "counter/SalesClientPanel.h"
#include "counter/SalesColumns.h"
#include "counter/SalesSheet.h"
#include "masterdata/MasterDataWindows.h"
#include "screenkit/WindowContracts.h"
#include "counter/SalesWindowState.h"
#include "records/SaleListQuery.h"
#include "records/modAdoDB.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tools/ProgramFolderSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"벤치'암호;1"_s;

struct Shop {
    QTemporaryDir dir;
    bool ok = false;
    std::int64_t lines = 0;
    int busiestCustomer = 0;
    std::int64_t busiestLines = 0;
};

Shop &shop()
{
    static Shop s;
    static bool made = false;
    if (made)
        return s;
    made = true;
    const QString config = s.dir.path() + u"/config"_s;
    QDir().mkpath(config);
    qputenv("NURIBIT_HOME", s.dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    ProgramFolderSetup setup;
    setup.folder = s.dir.path();
    setup.dataBasePassword = kPassword;
    QString error;
    if (!setup.run(&error))
        return s;
    const QString file = s.dir.path() + u"/DBS/dbMain.db"_s;
    QFile::remove(file);
    ShopSize size;
    size.lastDay = QDate(2026, 3, 15);
    ShopGenerator generator(size);
    if (!generator.generate(file, kPassword, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return s;
    }
    s.lines = generator.counts().sales;
    SetDBPath(s.dir.path() + u"/DBS"_s);
    g_cnMain = NewConnection(u"main"_s);
    if (!OpenAdoConnection(g_cnMain, file, kPassword))
        return s;
    QSqlQuery q(u"SELECT 고객코드, COUNT(*) FROM 매출 WHERE 고객코드 > 0 GROUP BY 고객코드 ORDER BY 2 DESC"_s,
                g_cnMain);
    if (q.next()) {
        s.busiestCustomer = q.value(0).toInt();
        s.busiestLines = q.value(1).toLongLong();
    }
    s.ok = true;
    return s;
}

SaleListFilter filterFor(int kind)
{
    SaleListFilter f;
    switch (kind) {
    case 0:
        f.fromDate = f.toDate = u"2026-03-14"_s;
        break;
    case 1:
        f.fromDate = u"2026-02-01"_s;
        f.toDate = u"2026-02-28"_s;
        break;
    default:
        f.customerOnly = shop().busiestCustomer;
        break;
    }
    return f;
}

// The grid pair as the main window holds it, shown.
struct Grids {
    QWidget window;
    SpreadGrid *list = new SpreadGrid(&window);
    SpreadGrid *total = new SpreadGrid(&window);
    SalesWindowState state;
    Grids()
    {
        window.resize(1600, 900);
        list->setGeometry(0, 0, 1600, 860);
        total->setGeometry(0, 862, 1600, 22);
        state.m_sLastDate = u"2026-03-15"_s;
        window.show();
    }
};

void RefreshSheet(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return;
    }
    Grids grids;
    SalesSheet sheet(grids.state, grids.list, grids.total, &grids.window);
    sheet.InitSheet();
    const SaleListFilter filter = filterFor(int(state.range(0)));
    for (auto _ : state) {
        sheet.RefreshSheet(filter);
        grids.list->repaint();
        grids.total->repaint();
    }
    state.counters["rows"] = grids.list->MaxRows();
}

void Floor(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return;
    }
    Grids grids;
    QVariantList params;
    const QString sql = SaleListQuery::sql(filterFor(int(state.range(0))), params);
    int rowsRead = 0;
    for (auto _ : state) {
        QSqlQuery q(g_cnMain);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        q.exec();
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            row.reserve(20);
            for (int i = 0; i < 20; ++i)
                row << q.value(i).toString();
            rows << std::move(row);
        }
        rowsRead = int(rows.size());
        grids.list->SetMaxRows(0);
        grids.list->SetBlock(1, 1, rows);
        grids.list->repaint();
    }
    state.counters["rows"] = rowsRead;
}

// A name that the picker of that table finds exactly once (among the rows
// of `only`, a condition on a and b).
QString uniqueName(const QString &table, const QString &column, const QString &only = u"1 = 1"_s)
{
    QSqlQuery q(g_cnMain);
    QString a = only, b = only;
    a.replace(u'@', u'a');
    b.replace(u'@', u'b');
    q.exec(u"SELECT a."_s + column + u" FROM "_s + table + u" a WHERE "_s + a + u" AND length(a."_s + column
           + u") > 1 AND (SELECT COUNT(*) FROM "_s + table + u" b WHERE "_s + b + u" AND instr(b."_s + column
           + u", a."_s + column + u") > 0) = 1 LIMIT 1"_s);
    return q.next() ? q.value(0).toString() : QString();
}

// The main window's sales side without its frame: the grids, the panel and
// the cell entry, with the real pickers.
struct Counter : QWidget, IOpener {
    SpreadGrid *list = new SpreadGrid(this);
    SpreadGrid *total = new SpreadGrid(this);
    QFrame *panelFrame = new QFrame(this);
    QLineEdit *clientId = new QLineEdit(panelFrame);
    SalesWindowState state;
    SalesSheet *sheet = nullptr;
    SalesClientPanel *panel = nullptr;
    SalesCellEntry *entry = nullptr;
    Counter()
    {
        new QHBoxLayout(panelFrame);
        resize(1600, 900);
        list->setGeometry(0, 120, 1600, 740);
        total->setGeometry(0, 862, 1600, 22);
        state.m_sLastDate = u"2026-03-15"_s;
        sheet = new SalesSheet(state, list, total, this);
        panel = new SalesClientPanel(panelFrame, clientId);
        SalesEntryHost host;
        host.window = this;
        host.list = list;
        host.sheet = sheet;
        host.state = &state;
        host.panel = panel;
        host.refreshSheet = [](int) {};
        host.clearReceiveAmount = [] {};
        host.readSaleDetail = [](int) {};
        entry = new SalesCellEntry(host);
        sheet->InitSheet();
        show();
    }
    void type(int col, int row, const QString &text)
    {
        list->SetText(col, row, text);
        entry->controller().RunCellLogic(col, row, true);
    }
};

// One counter step from the cell logic to the committed postings: a
// customer typed into the entry row (the new line: one commit), a product
// picked on it (quantity, price, amount, points: one commit) and its
// quantity changed (amount and points: one commit).
void CounterCellStep(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return;
    }
    RegisterMasterDataWindows();
    const QString customer = uniqueName(u"고객"_s, u"고객명"_s, u"@.고객구분 = 0"_s);
    const QString product = uniqueName(u"상품"_s, u"상품명"_s);
    if (customer.isEmpty() || product.isEmpty()) {
        state.SkipWithError("no customer or product found once");
        return;
    }
    Counter counter;
    SaleListFilter filter;
    filter.fromDate = filter.toDate = u"2026-03-16"_s;
    counter.sheet->RefreshSheet(filter);
    for (auto _ : state) {
        const int row = counter.sheet->EntryRow();
        counter.type(SalesCol::ClientName, row, customer);
        counter.type(SalesCol::ProductName, row, product);
        counter.type(SalesCol::Quantity, row, u"2"_s);
    }
    state.counters["lines"] = counter.sheet->EntryRow() - 1;
}

} // namespace

BENCHMARK(CounterCellStep)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshSheet)->Arg(0)->Arg(1)->Arg(2)->ArgName("day0_month1_customer2")->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Arg(0)->Arg(1)->Arg(2)->ArgName("day0_month1_customer2")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMsgBoxResponder([](const MsgBoxCall &call) {
        std::fprintf(stderr, "box: %s\n", qPrintable(call.text));
        return int(vbOK);
    });
    benchmark::Initialize(&argc, argv);
    if (!shop().ok)
        std::fprintf(stderr, "the shop could not be made\n");
    else
        std::fprintf(stderr, "%lld sale lines; busiest customer %d with %lld lines\n",
                     static_cast<long long>(shop().lines), shop().busiestCustomer,
                     static_cast<long long>(shop().busiestLines));
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
