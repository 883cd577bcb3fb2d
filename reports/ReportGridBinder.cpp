#include "reports/ReportGridBinder.h"

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reports/data/ReportCellText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A running sum of one totalled column: money exactly, other numbers as numbers.
struct ColumnSum {
    int index = 0;
    bool money = false;
    Money amount;
    double number = 0;

    void add(const QString &text)
    {
        if (money)
            amount += Money::parse(text).value_or(Money());
        else
            number += text.toDouble();
    }
    QString text() const { return money ? amount.toString() : SpreadModel::plainNumber(number); }
};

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

using RowSource = std::function<bool(QVariantList &)>;

int bind(SpreadGrid *grid, const ReportColumns &columns, const RowSource &next, const SubtotalRule &rule)
{
    QList<QStringList> block;
    QList<int> subtotalRows;
    const int keyIndex = rule.keyCol - 1;
    QList<ColumnSum> run = sumsOf(columns);
    QString runKey;
    int runLength = 0;
    int runs = 0;
    auto closeRun = [&]() {
        if (runLength >= 2) {
            QStringList sub(columns.size());
            sub[rule.labelCol - 1] = kSubTotalLabel;
            for (const ColumnSum &s : run)
                sub[s.index] = s.text();
            block << sub;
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
        if (keyIndex >= 0) {
            if (runLength > 0 && texts[keyIndex] != runKey) {
                closeRun();
                ++runs;
            }
            runKey = texts[keyIndex];
            ++runLength;
            for (ColumnSum &s : run)
                s.add(texts[s.index]);
        }
        block << texts;
        ++dataRows;
    }
    // When every row has the same key there is nothing to tell apart.
    if (keyIndex >= 0 && runs > 0)
        closeRun();

    const bool wasOn = grid->ReDraw();
    grid->SetReDraw(false);
    grid->SetMaxRows(0);
    if (!block.isEmpty())
        grid->SetBlock(1, 1, block);
    for (int row : subtotalRows)
        styleTotalRow(grid, row, GetSubTotalRowColor());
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
        }
        grid->SetColID(col, c.id);
        if (widths)
            grid->SetColWidth(col, c.width);
    }
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, AdoRecordset &rs, const SubtotalRule &subtotals)
{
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
                subtotals);
}

int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
                   const SubtotalRule &subtotals)
{
    qsizetype i = 0;
    return bind(grid, columns,
                [&rows, &i](QVariantList &values) {
                    if (i >= rows.size())
                        return false;
                    values = rows[i++];
                    return true;
                },
                subtotals);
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
    grid->SetMaxRows(rows + 1);
    const int total = rows + 1;
    grid->SetText(labelCol, total, kTotalLabel);
    for (const ColumnSum &s : sums)
        grid->SetText(s.index + 1, total, s.text());
    styleTotalRow(grid, total, GetTotalRowColor());
}
