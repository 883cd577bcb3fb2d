// The report grid's fill on its own, over the five years of the generated
// shop: rows a report has made, bound into a shown grid as its window binds
// them (cell types, subtotal rows, the total row, their styles) and one
// screen painted. Beside each, its floor: the same rows' values stored
// typed (numbers as numbers, texts as texts) in a plain vector-of-rows
// table model behind a plain table view, one screen of it painted.
//
// Cases: 0 the customer ledger (924,840 rows, subtotals per party),
// 1 gross profit (its own subtotal rows and total), 2 the sale lines
// (subtotals per date).

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/ReportShop.h"
#include "bench/benchkit/SpentTable.h"
#include "bench/shopgen/ShopCache.h"
#include "frames/ReportGridBinder.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "reportdata/LedgerReport.h"
#include "reportdata/LedgerRows.h"
#include "reportdata/LineListReport.h"
#include "reportdata/ProfitReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;
const ReportPeriod kFiveYears{u"2021-03-16"_s, u"2026-03-15"_s};

// The rows of one case, made once: each fill takes them from here.
struct Source {
    ReportColumns columns;
    int keyCol = 0;             // subtotals by the binder (0: none)
    int labelCol = 1;
    LedgerRows ledger;          // case 0
    ReportTable table;          // cases 1 and 2
    QList<int> subtotals;       // case 1: the report's own subtotal rows
    bool ownTotals = false;

    qsizetype size() const { return table.rows.isEmpty() ? ledger.size() : table.rows.size(); }
    void row(qsizetype i, QVariantList &values) const
    {
        if (table.rows.isEmpty())
            ledger.values(i, values);
        else
            values = table.rows[i];
    }
};

std::map<int, std::unique_ptr<Source>> g_sources;

const Source *sourceOf(int which)
{
    auto &slot = g_sources[which];
    if (slot)
        return slot.get();
    auto s = std::make_unique<Source>();
    if (which == 0) {
        const LedgerReport report(0);
        if (!report.CreateReport(kFiveYears, {}, u"FrmList거래처원장"_s, nullptr, &s->ledger))
            return nullptr;
        s->columns = report.columns();
        s->keyCol = 1;
        s->labelCol = 2;
    } else if (which == 1) {
        if (!ProfitReport::rows(kFiveYears, {}, s->table, &s->subtotals))
            return nullptr;
        s->columns = s->table.columns;
        s->labelCol = 2;
        s->ownTotals = true;
    } else {
        const LineListReport report = SaleLinesReport();
        const ReportQuery q = report.query(kFiveYears, {});
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return nullptr;
        s->columns = report.columns();
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList values;
            for (int i = 0; i < s->columns.size(); ++i)
                values << rs->value(i);
            s->table.rows << values;
        }
        CloseAdoObject(rs);
        s->keyCol = 1;
        s->labelCol = report.labelColumn();
    }
    slot = std::move(s);
    return slot.get();
}

// The rows of the benchmark's case; the benchmark skipped when the report failed.
const Source *sourceOrSkip(benchmark::State &state)
{
    const Source *source = sourceOf(int(state.range(0)));
    if (!source)
        state.SkipWithError("the report failed");
    return source;
}

// The floor's model: each row a vector of typed cells, the shown text made
// in data() for the cells painted.
class PlainRowsModel : public QAbstractTableModel
{
public:
    struct Cell {
        QString text;
        double number = 0;
        bool isNumber = false;
    };

    void fill(const Source &source)
    {
        beginResetModel();
        m_columns = source.columns;
        m_rows.clear();
        m_rows.reserve(size_t(source.size()));
        QVariantList values;
        for (qsizetype i = 0; i < source.size(); ++i) {
            source.row(i, values);
            std::vector<Cell> &row = m_rows.emplace_back(size_t(m_columns.size()));
            for (int c = 0; c < m_columns.size() && c < values.size(); ++c) {
                const QVariant &v = values[c];
                if (v.isNull())
                    continue;
                switch (m_columns[c].type) {
                case ReportColType::Money:
                    row[size_t(c)] = {{}, Money::fromVariant(v).toDouble(), true};
                    break;
                case ReportColType::Whole:
                case ReportColType::Quantity:
                case ReportColType::Price:
                case ReportColType::Percent:
                    row[size_t(c)] = {{}, v.toDouble(), true};
                    break;
                default:
                    row[size_t(c)].text = v.toString();
                }
            }
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Cell &cell = m_rows[size_t(index.row())][size_t(index.column())];
        return cell.isNumber ? m_locale.toString(cell.number, 'f', 0) : cell.text;
    }

private:
    ReportColumns m_columns;
    std::vector<std::vector<Cell>> m_rows;
    QLocale m_locale{QLocale::English};
};

SpentTable g_seconds;

template<class Body>
void timed(benchmark::State &state, const std::string &name, Body body)
{
    Spent spent;
    if (TimedRuns(state, g_unexpectedBox, spent, "the fill failed", body))
        g_seconds.record(name + "/" + std::to_string(state.range(0)), spent, double(state.iterations()));
}

void BM_GridFill(benchmark::State &state)
{
    const Source *source = sourceOrSkip(state);
    if (!source)
        return;
    SpreadGrid grid;
    grid.resize(1200, 800);
    CommonSpreadDesign(&grid, true, true, false, true, true);
    SetReportColumns(&grid, source->columns, true);
    grid.show();
    timed(state, "BM_GridFill", [&]() -> qint64 {
        grid.SetReDraw(false);
        grid.SetMaxRows(0);
        if (source->ownTotals) {
            BindReportTable(&grid, source->table, source->subtotals, source->labelCol);
        } else {
            qsizetype next = 0;
            BindReportRows(&grid, source->columns,
                           [source, &next](QVariantList &values) {
                               if (next >= source->size())
                                   return false;
                               source->row(next++, values);
                               return true;
                           },
                           {source->keyCol, source->labelCol, true, 0});
        }
        grid.SetReDraw(true);
        QApplication::processEvents();
        return grid.MaxRows();
    });
}

void BM_GridFillFloor(benchmark::State &state)
{
    const Source *source = sourceOrSkip(state);
    if (!source)
        return;
    PlainRowsModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    timed(state, "BM_GridFillFloor", [&]() -> qint64 {
        model.fill(*source);
        QApplication::processEvents();
        return model.rowCount();
    });
}

void printRatios()
{
    SpentTable::printHeading("case");
    for (const auto &[name, spent] : g_seconds.all()) {
        if (name.rfind("BM_GridFill/", 0) == 0)
            SpentTable::printRow(name, spent, g_seconds.at("BM_GridFillFloor" + name.substr(name.find('/'))));
    }
}

}

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    const QString &cache = run.cache();
    if (cache.isEmpty())
        return 1;
    QTemporaryDir scratch;
    if (!OpenReportShop(cache, scratch.path()))
        return 1;

    for (int which : {0, 1, 2}) {
        benchmark::RegisterBenchmark("BM_GridFillFloor", BM_GridFillFloor)->Arg(which)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_GridFill", BM_GridFill)->Arg(which)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    g_sources.clear();
    CloseAdoObject(g_cnReport);
    CloseAdoObject(g_cnMain);
    return 0;
}
