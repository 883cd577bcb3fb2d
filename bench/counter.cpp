// The sales list of the main window on a generated five-year shop (about
// 550,000 sale lines): RefreshSheet of one day, of one month, and of every
// line of the busiest customer, from the query to the painted grid; beside
// each, its floor: the same SELECT stepped through on the bare connection
// plus the grid fill (SetBlock) and paint of the same rows. The day and the
// month also with the main database on a PostgreSQL server (second argument
// 1), reached over TCP on 127.0.0.1: the last year of a shop of the same
// density moved onto a private cluster (bench/benchkit/ServerShop).

#include "bench/benchkit/ServerShop.h"
#include "bench/shopgen/ShopCache.h"
#include "bench/shopgen/ShopGenerator.h"
#include "counter/SalesCellEntry.h"
#include "engine/DbEngine.h"
#include "counter/SalesClientPanel.h"
#include "counter/SalesColumns.h"
#include "counter/SalesSheet.h"
#include "masterdata/MasterDataWindows.h"
#include "screenkit/WindowContracts.h"
#include "counter/SalesWindowState.h"
#include "records/SaleListQuery.h"
#include "records/AdoConnection.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tools/ProgramFolderSetup.h"

#include <QApplication>
#include <QDate>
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
#include <cmath>
#include <iterator>
#include <sqlite3.h>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"벤치'암호;1"_s;

struct Shop {
    QTemporaryDir dir;
    bool ok = false;
    std::int64_t lines = 0;
    int busiestCustomer = 0;
    std::int64_t busiestLines = 0;
    QSqlDatabase main;   // the SQLite main database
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
    s.main = g_cnMain;
    QSqlQuery q(u"SELECT 고객코드, COUNT(*) FROM 매출 WHERE 고객코드 > 0 GROUP BY 고객코드 ORDER BY 2 DESC"_s,
                g_cnMain);
    if (q.next()) {
        s.busiestCustomer = q.value(0).toInt();
        s.busiestLines = q.value(1).toLongLong();
    }
    s.ok = true;
    return s;
}

// The main database on the server: made in main, before the benchmarks.
std::unique_ptr<ServerShop> g_server;
QSqlDatabase g_serverMain;

// Makes the engine of the benchmark's second argument the main database
// (0 the SQLite file, 1 the server); false, the benchmark skipped, when
// that one could not be made.
bool useEngine(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return false;
    }
    if (state.range(1) == 0) {
        g_cnMain = shop().main;
        return true;
    }
    if (!g_serverMain.isOpen()) {
        state.SkipWithError(("no shop on the server: " + (g_server ? g_server->error() : QString()).toStdString()).c_str());
        return false;
    }
    g_cnMain = g_serverMain;
    return true;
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
    if (!useEngine(state))
        return;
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
    if (!useEngine(state))
        return;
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

// Names that the picker of that table finds exactly once (among the rows
// of `only`, a condition on a and b), at most `count` of them.
QStringList uniqueNames(const QString &table, const QString &column, const QString &only = u"1 = 1"_s,
                        int count = 1)
{
    QSqlQuery q(g_cnMain);
    QString a = only, b = only;
    a.replace(u'@', u'a');
    b.replace(u'@', u'b');
    // The server names SQLite's instr() strpos().
    const QString contains = DbEngine::isServer(g_cnMain) ? u"strpos"_s : u"instr"_s;
    q.exec(u"SELECT a."_s + column + u" FROM "_s + table + u" a WHERE "_s + a + u" AND length(a."_s + column
           + u") > 1 AND (SELECT COUNT(*) FROM "_s + table + u" b WHERE "_s + b + u" AND "_s + contains + u"(b."_s
           + column + u", a."_s + column + u") > 0) = 1 LIMIT "_s + QString::number(count));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString uniqueName(const QString &table, const QString &column, const QString &only = u"1 = 1"_s)
{
    return uniqueNames(table, column, only).value(0);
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
// picked on it (quantity, price, amount, points: one commit) and, with
// argument 1, its quantity changed (amount and points: one commit).
// Argument 0 makes the same writes as CounterCellFloor.
void CounterCellStep(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return;
    }
    g_cnMain = shop().main;
    RegisterMasterDataWindows();
    // Two customers in turn, so that each order is one line as at a real
    // counter (one customer's lines one after the other make one order,
    // whose subtotal every step would rebuild).
    const QStringList customers = uniqueNames(u"고객"_s, u"고객명"_s, u"@.고객구분 = 0"_s, 2);
    const QString product = uniqueName(u"상품"_s, u"상품명"_s);
    if (customers.size() < 2 || product.isEmpty()) {
        state.SkipWithError("no customer or product found once");
        return;
    }
    // Each run takes a day of its own after the shop's last day, so that
    // the grid starts empty and grows as a day at the counter does,
    // whatever ran before.
    static int s_runs = 0;
    const QString day = QDate(2026, 3, 16).addDays(s_runs++).toString(u"yyyy-MM-dd"_s);
    Counter counter;
    counter.state.m_sLastDate = day;
    SaleListFilter filter;
    filter.fromDate = filter.toDate = day;
    counter.sheet->RefreshSheet(filter);
    int step = 0;
    for (auto _ : state) {
        const int row = counter.sheet->EntryRow();
        counter.type(SalesCol::ClientName, row, customers.at(step++ % 2));
        counter.type(SalesCol::ProductName, row, product);
        if (state.range(0))
            counter.type(SalesCol::Quantity, row, u"2"_s);
    }
    state.counters["lines"] = counter.sheet->EntryRow() - 1;
}

// A step under a row, as the grid runs it: the quantity of a stored line
// typed again on its row (the action checks under the lock that the line
// is still what the row shows, then writes the quantity, the amount and
// the points with their postings). Second argument: 0 SQLite, 1 the server.
void CounterRowStep(benchmark::State &state)
{
    if (!useEngine(state))
        return;
    RegisterMasterDataWindows();
    const QStringList customers = uniqueNames(u"고객"_s, u"고객명"_s, u"@.고객구분 = 0"_s, 1);
    const QString product = uniqueName(u"상품"_s, u"상품명"_s);
    if (customers.isEmpty() || product.isEmpty()) {
        state.SkipWithError("no customer or product found once");
        return;
    }
    static int s_runs = 0;
    const QString day = QDate(2027, 3, 16).addDays(s_runs++).toString(u"yyyy-MM-dd"_s);
    Counter counter;
    counter.state.m_sLastDate = day;
    SaleListFilter filter;
    filter.fromDate = filter.toDate = day;
    counter.sheet->RefreshSheet(filter);
    const int row = counter.sheet->EntryRow();
    counter.type(SalesCol::ClientName, row, customers.first());
    counter.type(SalesCol::ProductName, row, product);
    if (counter.sheet->GetRowSaleCode(row) <= 0) {
        state.SkipWithError("no line made");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // As the grid runs it: the cell starts editing (its old text kept,
        // the figure the row shows), the figure is typed, the cell is left.
        emit counter.list->EditMode(SalesCol::Quantity, row, 1, false);
        counter.list->SetText(SalesCol::Quantity, row, QString::number(2 + step++ % 2));
        emit counter.list->EditMode(SalesCol::Quantity, row, 0, true);
    }
    state.counters["quantity"] = counter.list->GetText(SalesCol::Quantity, row).toDouble();
}

// The floor of the counter step: the same rows written on bare SQLite with
// statements prepared once, one transaction per user action as the step
// makes them: the new line of the customer; then the product's price and
// points read, the line's product, quantity 1, price, amount and points
// written and the stock, the balance and the points posted; with argument 1
// also the quantity 2 with its amount and points, and the stock, balance and
// points moved by the difference, in a third one.
void CounterCellFloor(benchmark::State &state)
{
    if (!shop().ok) {
        state.SkipWithError("no shop");
        return;
    }
    g_cnMain = shop().main;
    const QString customerName = uniqueName(u"고객"_s, u"고객명"_s, u"@.고객구분 = 0"_s);
    const QString productName = uniqueName(u"상품"_s, u"상품명"_s);
    QSqlQuery q(g_cnMain);
    q.prepare(u"SELECT 고객코드 FROM 고객 WHERE 고객명 = ?"_s);
    q.addBindValue(customerName);
    const int customer = q.exec() && q.next() ? q.value(0).toInt() : 0;
    q.prepare(u"SELECT 상품코드 FROM 상품 WHERE 상품명 = ?"_s);
    q.addBindValue(productName);
    const int product = q.exec() && q.next() ? q.value(0).toInt() : 0;
    q.finish();
    if (customer <= 0 || product <= 0) {
        state.SkipWithError("no customer or product found once");
        return;
    }
    sqlite3 *db = nullptr;
    const QByteArray file = (shop().dir.path() + u"/DBS/dbMain.db"_s).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    const char *texts[] = {
        "BEGIN IMMEDIATE",
        "COMMIT",
        "INSERT INTO 매출 (매출등록일자, 접수시간, 등록자리, 최종수정일, 매출일자, 고객코드, 상품코드, 수량, 단가, "
        "할인금액, 합계금액, 판매구분, 담당자, 판매완료, 포인트, 메모) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 0, 0, 0, 0, '')",
        "SELECT 판매단가, 포인트 FROM 상품 WHERE 상품코드 = ?",
        "UPDATE 매출 SET 최종수정일 = ?, 상품코드 = ?, 수량 = 1, 단가 = ?, 합계금액 = ?, 포인트 = ? "
        "WHERE 매출코드 = ?",
        "UPDATE 상품 SET 현재재고 = 현재재고 - 1 WHERE 상품코드 = ?",
        "UPDATE 고객 SET 현재미수금 = 현재미수금 + ?, 현재포인트 = 현재포인트 + ? WHERE 고객코드 = ?",
        "UPDATE 매출 SET 최종수정일 = ?, 수량 = 2, 합계금액 = ?, 포인트 = ? WHERE 매출코드 = ?",
    };
    sqlite3_stmt *st[std::size(texts)] = {};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (sqlite3_prepare_v2(db, texts[i], -1, &st[i], nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            for (sqlite3_stmt *s : st)
                sqlite3_finalize(s);
            sqlite3_close(db);
            return;
        }
    }
    auto [begin, commit, insert, price, line, stock, client, quantity]
        = std::tuple{st[0], st[1], st[2], st[3], st[4], st[5], st[6], st[7]};
    const bool withQuantity = state.range(0) != 0;
    auto text = [](sqlite3_stmt *s, int i, const char *t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); };
    auto run = [](sqlite3_stmt *s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    const sqlite3_int64 zero = Money().toVariant().toLongLong();
    const QByteArray terminal = g_sTerminalNo.toUtf8();
    bool ok = true;
    int made = 0;
    for (auto _ : state) {
        // The new line of the customer.
        ok = run(begin);
        text(insert, 1, "2026-03-16");
        text(insert, 2, "10:30");
        sqlite3_bind_text(insert, 3, terminal.constData(), int(terminal.size()), SQLITE_STATIC);
        text(insert, 4, "2026-03-16 10:30:00");
        text(insert, 5, "2026-03-16");
        sqlite3_bind_int(insert, 6, customer);
        sqlite3_bind_int64(insert, 7, zero);
        sqlite3_bind_int64(insert, 8, zero);
        ok = ok && run(insert) && run(commit);
        const sqlite3_int64 sale = sqlite3_last_insert_rowid(db);

        // The product pick with its postings.
        ok = ok && run(begin);
        sqlite3_bind_int(price, 1, product);
        double unitPrice = 0;
        int points = 0;
        if (sqlite3_step(price) == SQLITE_ROW) {
            unitPrice = sqlite3_column_double(price, 0);
            points = sqlite3_column_int(price, 1);
        }
        sqlite3_reset(price);
        const sqlite3_int64 amount = Money::fromWon(qint64(std::llround(unitPrice))).toVariant().toLongLong();
        text(line, 1, "2026-03-16 10:30:01");
        sqlite3_bind_int(line, 2, product);
        sqlite3_bind_double(line, 3, unitPrice);
        sqlite3_bind_int64(line, 4, amount);
        sqlite3_bind_int(line, 5, points);
        sqlite3_bind_int64(line, 6, sale);
        sqlite3_bind_int(stock, 1, product);
        sqlite3_bind_int64(client, 1, amount);
        sqlite3_bind_int(client, 2, points);
        sqlite3_bind_int(client, 3, customer);
        ok = ok && run(line) && run(stock) && run(client) && run(commit);

        // The quantity 2: amount and points follow, the postings move by the
        // difference.
        if (withQuantity && ok) {
            ok = run(begin);
            text(quantity, 1, "2026-03-16 10:30:02");
            sqlite3_bind_int64(quantity, 2, 2 * amount);
            sqlite3_bind_int(quantity, 3, 2 * points);
            sqlite3_bind_int64(quantity, 4, sale);
            ok = ok && run(quantity) && run(stock) && run(client) && run(commit);
        }
        if (!ok)
            break;
        ++made;
    }
    if (!ok)
        state.SkipWithError(sqlite3_errmsg(db));
    for (sqlite3_stmt *s : st)
        sqlite3_finalize(s);
    sqlite3_close(db);
    state.counters["lines"] = made;
}

} // namespace

BENCHMARK(CounterCellStep)->Arg(0)->Arg(1)->ArgName("with_quantity")->Unit(benchmark::kMillisecond);
BENCHMARK(CounterCellFloor)->Arg(0)->Arg(1)->ArgName("with_quantity")->Unit(benchmark::kMillisecond);
BENCHMARK(CounterRowStep)->Args({0, 0})->Args({0, 1})->ArgNames({"", "server"})->Unit(benchmark::kMillisecond);
// Second argument: 0 SQLite, 1 the server.
void ListCases(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"day0_month1_customer2", "server"});
    for (int kind : {0, 1, 2})
        b->Args({kind, 0});
    for (int kind : {0, 1})
        b->Args({kind, 1});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(RefreshSheet)->Apply(ListCases);
BENCHMARK(Floor)->Apply(ListCases);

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
    // The list's rows on the server: the last year of a shop like this one.
    g_server = std::make_unique<ServerShop>(ServerShop::shopFile(), ShopCache::password());
    if (!g_server->open(g_serverMain, u"main-server"_s))
        std::fprintf(stderr, "no shop on the server: %s\n", qPrintable(g_server->error()));
    benchmark::RunSpecifiedBenchmarks();
    g_cnMain = QSqlDatabase();
    CloseAdoObject(g_serverMain);
    g_server.reset();
    return 0;
}
