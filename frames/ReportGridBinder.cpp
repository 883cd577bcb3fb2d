#include "frames/ReportGridBinder.h"

#include "frames/SumShowing.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/ReportCellText.h"
#include "screenkit/FrmProgress.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A running sum of one totalled column: money exactly, other numbers as numbers.
struct ColumnSum {
    int index = 0;
    bool money = false;
    bool nullIsPast = false;
    Money amount = {};
    double number = 0;

    void add(const QString &text)
    {
        // A cell of such a column without a figure shows one not held.
        if (money && nullIsPast && text.isEmpty())
            amount += Money::pastRange();
        else if (money)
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
    // A sum of money past the range shows no figure.
    bool held() const { return !money || amount.isHeld(); }
};

// A query's value of a money column: Null is no figure where the column
// says so.
Money moneyOf(const QVariant &value, const ReportColumn &column)
{
    if (column.nullIsPast && value.isNull())
        return Money::pastRange();
    return Money::fromVariant(value);
}

bool allHeld(const QList<ColumnSum> &sums)
{
    return std::all_of(sums.begin(), sums.end(), [](const ColumnSum &s) { return s.held(); });
}

QList<ColumnSum> sumsOf(const ReportColumns &columns)
{
    QList<ColumnSum> sums;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].totalled)
            sums.append({i, columns[i].type == ReportColType::Money, columns[i].nullIsPast});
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
    const int total = grid->MaxRows() + 1;
    grid->SetMaxRows(total);
    grid->SetText(labelCol, total, kTotalLabel);
    for (const ColumnSum &s : sums)
        grid->SetText(s.index + 1, total, s.text());
    styleTotalRow(grid, total, GetTotalRowColor());
    grid->SetReDraw(wasOn);
}

// The key of a subtotal run as the cell's text compares: a whole number
// kept as the number, any other value as its text.
struct RunKey {
    bool whole = false;
    double number = 0;
    QString text;

    bool operator==(const RunKey &o) const
    {
        if (whole && o.whole)
            return number == o.number;
        if (!whole && !o.whole)
            return text == o.text;
        return (whole ? QString::number(qint64(number)) : text) == (o.whole ? QString::number(qint64(o.number)) : o.text);
    }
};

// The rows go in as one showing: a figure that could not be held (a cell,
// a subtotal, the total) shows none, and the showing tells the user once.
int bind(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next, const ReportBinding &binding,
         SumShowing &showing)
{
    const int expectedRows = binding.expectedRows;
    // A long fill shows how far it has come, one step a hundredth.
    std::unique_ptr<FrmProgress> progress;
    int stepRows = 0;
    if (expectedRows >= kProgressRows) {
        progress = std::make_unique<FrmProgress>(grid->window());
        progress->setWindowTitle(grid->window()->windowTitle());
        progress->show();
        stepRows = expectedRows / 100;
    }
    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    grid->SetMaxRows(0);
    const int width = int(columns.size());
    // The rows go straight into the grid, each value as its cell keeps it.
    SpreadModel *model = grid->spreadModel();
    model->beginAppend(expectedRows);

    QList<int> subtotalRows;
    const int keyIndex = binding.subtotalKeyCol - 1;
    QList<ColumnSum> run = sumsOf(columns);
    QList<ColumnSum> all = sumsOf(columns);
    std::vector<int> sumSlot(size_t(width), -1);     // column -> its running sum
    for (int i = 0; i < run.size(); ++i)
        sumSlot[size_t(run[i].index)] = i;
    static const QVariant kNull;
    RunKey runKey;
    int runLength = 0;
    int runs = 0;
    // Whether a figure of the list (a cell, a subtotal, the total) could
    // not be held: it shows none, and the user is told once.
    bool past = false;
    auto closeRun = [&]() {
        for (int i = 0; i < run.size(); ++i)
            all[i].add(run[i]);
        if (runLength >= 2 && runs > 0) {
            past = past || !allHeld(run);
            QStringList sub(width);
            sub[binding.labelCol - 1] = kSubTotalLabel;
            for (const ColumnSum &s : run)
                sub[s.index] = s.text();
            subtotalRows << model->appendRow();
            for (int i = 0; i < width; ++i)
                model->appendText(i + 1, sub[i]);
        }
        run = sumsOf(columns);
        runLength = 0;
    };
    auto keyOf = [&columns, keyIndex](const QVariantList &values) {
        RunKey key;
        const QVariant value = values.value(keyIndex);
        if (const std::optional<double> whole = ReportCellWhole(value, columns[keyIndex].type)) {
            key.whole = true;
            key.number = *whole;
        } else {
            key.text = ReportCellText(value, columns[keyIndex].type);
        }
        return key;
    };

    int dataRows = 0;
    QVariantList values;
    while (next(values)) {
        if (keyIndex >= 0) {
            RunKey key = keyOf(values);
            if (runLength > 0 && !(key == runKey)) {
                ++runs;
                closeRun();
            }
            runKey = std::move(key);
        }
        ++runLength;
        if (dataRows == 0 && grid->MaxCols() < width)
            grid->SetMaxCols(width);
        model->appendRow();
        for (int i = 0; i < width; ++i) {
            const QVariant &value = i < values.size() ? values[i] : kNull;
            const int slot = sumSlot[size_t(i)];
            if (columns[i].type == ReportColType::Money) {
                // Read once, for the cell and for the sums.
                const Money amount = moneyOf(value, columns[i]);
                if (slot >= 0)
                    run[slot].amount += amount;
                past = past || !amount.isHeld();
                if (value.isNull() || !value.isValid() || !amount.isHeld())
                    model->appendText(i + 1, QString());
                else if (amount.units() % Money::kScale == 0)
                    model->appendNumber(i + 1, double(amount.units() / Money::kScale));
                else
                    model->appendText(i + 1, amount.toString());
                continue;
            }
            if (slot >= 0)
                run[slot].add(value);
            if (const std::optional<double> whole = ReportCellWhole(value, columns[i].type))
                model->appendNumber(i + 1, *whole);
            else
                model->appendText(i + 1, ReportCellText(value, columns[i].type));
        }
        ++dataRows;
        if (progress && dataRows % stepRows == 0)
            progress->Step();
    }
    // When every row has the same key there is nothing to tell apart.
    closeRun();
    model->endAppend();
    progress.reset();

    for (int row : subtotalRows)
        styleTotalRow(grid, row, GetSubTotalRowColor());
    if (binding.totalRow) {
        writeTotalRow(grid, all, binding.labelCol);
        past = past || !allHeld(all);
    }
    grid->SetReDraw(wasOn);
    showing.notePast(past);
    return dataRows;
}

}

void SetReportColumns(SpreadGrid *grid, const ReportColumns &columns, bool widths)
{
    grid->SetMaxCols(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn &c = columns[i];
        const int col = i + 1;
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
        if (widths) {
            grid->SetColWidth(col, c.width);
            KeepColumnTextsWhole(grid, col);
        }
    }
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, AdoRecordset &rs, const ReportBinding &binding)
{
    // Read whole before a row goes in: rows that stopped coming part-way
    // (told by the recordset) are never shown.
    const int fields = rs.fieldCount();
    QList<QVariantList> rows;
    const bool whole = ReadAdoRows(rs, [&rows, fields](const AdoRecordset &row) {
        QVariantList values(fields);
        for (int i = 0; i < fields; ++i)
            values[i] = row.value(i);
        rows << std::move(values);
        return true;
    });
    if (whole)
        return BindReportRows(grid, columns, rows, binding);
    DropPartReadRows(grid);
    return 0;
}

void DropPartReadRows(SpreadGrid *grid)
{
    grid->SetMaxRows(0);
}

namespace {

int bindRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
             const ReportBinding &binding, SumShowing &showing)
{
    qsizetype i = 0;
    return bind(grid, columns,
                [&rows, &i](QVariantList &values) {
                    if (i >= rows.size())
                        return false;
                    values = rows[i++];
                    return true;
                },
                binding, showing);
}

}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
                   const ReportBinding &binding)
{
    SumShowing showing;
    return bindRows(grid, columns, rows, binding, showing);
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next,
                   const ReportBinding &binding)
{
    SumShowing showing;
    return bind(grid, columns, next, binding, showing);
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next,
                   const ReportBinding &binding, SumShowing &showing)
{
    return bind(grid, columns, next, binding, showing);
}

void BindReportTable(SpreadGrid *grid, const ReportTable &table, const QList<int> &subtotalRows, int labelCol)
{
    // The sums the report made that could not be held are empty cells:
    // told once with what the rows themselves hold.
    SumShowing showing;
    showing.notePast(table.sumsPast);
    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    bindRows(grid, table.columns, table.rows, {0, labelCol, false, 0}, showing);
    for (int i : subtotalRows)
        styleTotalRow(grid, i + 1, GetSubTotalRowColor());
    if (grid->MaxRows() > 0)
        styleTotalRow(grid, grid->MaxRows(), GetTotalRowColor());
    grid->SetReDraw(wasOn);
}

void AppendReportTotalRow(SpreadGrid *grid, const ReportColumns &columns, int labelCol)
{
    QList<ColumnSum> sums = sumsOf(columns);
    const int rows = grid->MaxRows();
    for (int row = 1; row <= rows; ++row) {
        if (grid->GetText(labelCol, row) == kSubTotalLabel)
            continue;
        for (ColumnSum &s : sums)
            s.add(grid->GetText(s.index + 1, row));
    }
    writeTotalRow(grid, sums, labelCol);
    SumShowing showing;
    showing.notePast(!allHeld(sums));
}
