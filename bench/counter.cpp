// The sales list of the main window on a generated five-year shop (about
// 550,000 sale lines): RefreshSheet of one day, of one month, and of every
// line of the busiest customer, from the query to the painted grid; beside
// each, its floor: the same SELECT stepped through on the bare connection
// plus the grid fill (SetBlock) and paint of the same rows.

#include "bench/shopgen/ShopGenerator.h"
#include "counter/SalesSheet.h"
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

} // namespace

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
