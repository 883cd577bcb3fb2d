/*
 * Turns query values into grid cells in one place. SetReportColumns() types the grid's columns,
 * and every BindReportRows() overload feeds bind() through a row source that fills one value list
 * per call. bind() converts each row to text and keeps running sums per totalled column, both for
 * the current key run and for the whole list. It inserts a subtotal row after each qualifying run,
 * writes the whole block with redraw off and can append the total row. AppendReportTotalRow() sums
 * rows already in the grid instead.
 */
#include "reports/ReportGridBinder.h"

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reports/data/ReportCellText.h"
#include "screenkit/FrmProgress.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A running sum of one totalled column: money exactly, other numbers as numbers.
struct ColumnSum {
    // index is 0-based into the report columns; the grid column is index + 1.
    int index = 0;
    bool money = false;
    Money amount = {};
    double number = 0;

    void add(const QString &text)
    {
        if (money)
            amount += Money::parse(text).value_or(Money());
        else
            number += text.toDouble();
    }
    // Straight from the query's value, without reading the text back.
    void add(const QVariant &value)
    {
        if (money)
            amount += Money::fromVariant(value);
        else
            number += value.toDouble();
    }
    void add(const ColumnSum &other)
    {
        amount += other.amount;
        number += other.number;
    }
    QString text() const { return money ? amount.toString() : SpreadModel::plainNumber(number); }
};

// There is one sum per totalled column, in column order, so two lists built from the same columns
// line up by position, which bind() relies on when it adds run into all.
QList<ColumnSum> sumsOf(const ReportColumns &columns)
{
    QList<ColumnSum> sums;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].totalled)
            sums.append({i, columns[i].type == ReportColType::Money});
    }
    return sums;
}

void styleTotalRow(SpreadGrid *grid, int row, const QColor &colour)
{
    LockRow(grid, row);
    grid->SetBold(-1, row, true);
    grid->SetBackColor(-1, row, colour);
}


void writeTotalRow(SpreadGrid *grid, const QList<ColumnSum> &sums, int labelCol)
{
    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    // The total goes on a new row after the current last one. Redraw is then restored to its
    // earlier state, which inside bind() is still off.
    const int total = grid->MaxRows() + 1;
    grid->SetMaxRows(total);
    grid->SetText(labelCol, total, kTotalLabel);
    for (const ColumnSum &s : sums)
        grid->SetText(s.index + 1, total, s.text());
    styleTotalRow(grid, total, GetTotalRowColor());
    grid->SetReDraw(wasOn);
}

int bind(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next, const ReportBinding &binding)
{
    const int expectedRows = binding.expectedRows;
    // A long fill shows how far it has come, one step a hundredth.
    std::unique_ptr<FrmProgress> progress;
    int stepRows = 0;
    // Example: 5000 expected rows give stepRows 50, so Step() is called every 50 rows, 100 steps
    // in all.
    if (expectedRows >= kProgressRows) {
        progress = std::make_unique<FrmProgress>(grid->window());
        progress->setWindowTitle(grid->window()->windowTitle());
        progress->show();
        stepRows = expectedRows / 100;
    }
    QList<QStringList> block;
    QList<int> subtotalRows;
    const int keyIndex = binding.subtotalKeyCol - 1;
    QList<ColumnSum> run = sumsOf(columns);
    QList<ColumnSum> all = sumsOf(columns);
    QString runKey;
    int runLength = 0;
    int runs = 0;
    // closeRun() always folds the run's sums into the list totals. It writes a subtotal only for a
    // run of two or more rows after at least one key change.
    auto closeRun = [&]() {
        for (int i = 0; i < run.size(); ++i)
            all[i].add(run[i]);
        if (runLength >= 2 && runs > 0) {
            QStringList sub(columns.size());
            sub[binding.labelCol - 1] = kSubTotalLabel;
            for (const ColumnSum &s : run)
                sub[s.index] = s.text();
            block << sub;
            // block.size() after the append is the subtotal's 1-based grid row, since the block is
            // written from row 1. For example, rows A, A, then B put the subtotal on row 3 and B
            // on row 4.
            subtotalRows << int(block.size());
        }
        run = sumsOf(columns);
        runLength = 0;
    };

    int dataRows = 0;
    QVariantList values;
    while (next(values)) {
        QStringList texts(columns.size());
        for (int i = 0; i < columns.size() && i < values.size(); ++i)
            texts[i] = ReportCellText(values[i], columns[i].type);
        // A new key closes the run before this row joins it. With keyIndex -1, runs never grows,
        // so no subtotals are made, yet the list totals are still summed.
        if (keyIndex >= 0 && runLength > 0 && texts[keyIndex] != runKey) {
            ++runs;
            closeRun();
        }
        if (keyIndex >= 0)
            runKey = texts[keyIndex];
        ++runLength;
        for (ColumnSum &s : run)
            s.add(values.value(s.index));
        block << texts;
        ++dataRows;
        if (progress && dataRows % stepRows == 0)
            progress->Step();
    }
    progress.reset();
    // When every row has the same key there is nothing to tell apart.
    closeRun();

    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    // Rows are cleared first, so an empty result leaves an empty grid, plus the total row when one
    // is asked for.
    grid->SetMaxRows(0);
    if (!block.isEmpty())
        grid->SetBlock(1, 1, block);
    for (int row : subtotalRows)
        styleTotalRow(grid, row, GetSubTotalRowColor());
    if (binding.totalRow)
        writeTotalRow(grid, all, binding.labelCol);
    grid->SetReDraw(wasOn);
    return dataRows;
}

}

void SetReportColumns(SpreadGrid *grid, const ReportColumns &columns, bool widths)
{
    grid->SetMaxCols(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn &c = columns[i];
        const int col = i + 1;
        // Row 0 holds the headers. The merge is reset for every column, so merges must be set
        // again after this call.
        grid->SetText(col, 0, c.header);
        grid->SetColMerge(col, SpreadMerge::None);
        switch (c.type) {
        case ReportColType::Text:
            grid->SetTextCell(col, -1);
            break;
        case ReportColType::Whole:
            SetNumberCol(grid, col);
            break;
        case ReportColType::Money:
            SetCurrencyCol(grid, col);
            break;
        case ReportColType::Quantity:
        case ReportColType::Price:
            // Both types use decimal cells, told apart by the flag, which is true only for
            // quantities.
            SetDecimalCol(grid, col, c.type == ReportColType::Quantity);
            break;
        case ReportColType::SaleType:
            SetSaleTypeCol(grid, col, c.id);
            break;
        case ReportColType::Percent:
            grid->SetNumberCell(col, -1, 2, true, -9999, 9999);
            break;
        }
        grid->SetColID(col, c.id);
        if (widths)
            grid->SetColWidth(col, c.width);
    }
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, AdoRecordset &rs, const ReportBinding &binding)
{
    // The field count is read once and each row's list is resized to it; the row is read before
    // moveNext().
    const int fields = rs.fieldCount();
    return bind(grid, columns,
                [&rs, fields](QVariantList &values) {
                    if (rs.eof())
                        return false;
                    values.resize(fields);
                    for (int i = 0; i < fields; ++i)
                        values[i] = rs.value(i);
                    rs.moveNext();
                    return true;
                },
                binding);
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
                   const ReportBinding &binding)
{
    qsizetype i = 0;
    return bind(grid, columns,
                [&rows, &i](QVariantList &values) {
                    if (i >= rows.size())
                        return false;
                    values = rows[i++];
                    return true;
                },
                binding);
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next,
                   const ReportBinding &binding)
{
    return bind(grid, columns, next, binding);
}

void AppendReportTotalRow(SpreadGrid *grid, const ReportColumns &columns, int labelCol)
{
    QList<ColumnSum> sums = sumsOf(columns);
    const int rows = grid->MaxRows();
    for (int row = 1; row <= rows; ++row) {
        // Subtotal rows are skipped so that their amounts aren't counted twice.
        if (grid->GetText(labelCol, row) == kSubTotalLabel)
            continue;
        for (ColumnSum &s : sums)
            s.add(grid->GetText(s.index + 1, row));
    }
    writeTotalRow(grid, sums, labelCol);
}
