#include "counter/SalesSubTotals.h"

#include "counter/SalesColumns.h"
#include "counter/SalesTotals.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"

using namespace Qt::StringLiterals;

namespace {

Money amountAt(const SpreadGrid *grid, int col, int row)
{
    return Money::parse(grid->GetText(col, row)).value_or(Money());
}

} // namespace

SalesSubTotals::SalesSubTotals(SpreadGrid *list, SalesTotals &totals)
    : m_list(list)
    , m_totals(totals)
{
}

int SalesSubTotals::resolveRow(int row) const
{
    if (row == kActiveCell)
        row = m_list->ActiveRow();
    if (row <= 0 && m_list->DataRowCnt() > 0)
        row = 1;
    return row;
}

int SalesSubTotals::codeAt(int row) const
{
    return int(m_list->GetFloat(SalesCol::ClientCode, row));
}

void SalesSubTotals::InsertSheetSubTotals(int startRow, bool byDate)
{
    using namespace SalesCol;
    const int key = byDate ? SaleDate : ClientCode;
    m_list->SetReDraw(false);
    // The entry row (the last row) closes the last group and takes no part.
    InsertSubTotal(m_list, key, {Quantity, Discount, Total, Point}, 3, SaleDate, 0, startRow, false,
                   m_list->MaxRows(), false, 0, false, 0, true);
    m_list->SetReDraw(true);
    m_totals.Recompute();
}

QList<int> SalesSubTotals::AddSubTotalRows(QList<QStringList> &lines, bool byDate)
{
    using namespace SalesCol;
    QList<int> added;
    // The rule of InsertSheetSubTotals: consecutive lines with the same key
    // text form a group, and a group of two or more lines is followed by a
    // "[소 계]" row with its sums; the entry row closes the last group.
    if (lines.size() < 2)
        return added;
    const qsizetype key = (byDate ? SaleDate : ClientCode) - 1;
    QList<QStringList> out;
    out.reserve(lines.size() + lines.size() / 4 + 1);
    Money sums[4];
    int count = 0;
    auto closeGroup = [&] {
        if (count >= 2) {
            QStringList row(DataCols);
            row[SaleDate - 1] = kSubTotalLabel;
            for (int i = 0; i < 4; ++i)
                row[kSummed[i] - 1] = sums[i].toString();
            out << std::move(row);
            added << int(out.size());
        }
        for (Money &sum : sums)
            sum = Money();
        count = 0;
    };
    QString current;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringList &line = lines[n];
        QString lineKey = line.value(key);
        if (n > 0 && lineKey != current)
            closeGroup();
        current = std::move(lineKey);
        for (int i = 0; i < 4; ++i)
            sums[i] += Money::parse(line.value(kSummed[i] - 1)).value_or(Money());
        ++count;
        out << std::move(line);
    }
    closeGroup();
    lines = std::move(out);
    return added;
}

void SalesSubTotals::MarkSubTotalRows(const QList<int> &rows)
{
    for (int row : rows)
        markSubTotalRow(row);
}

void SalesSubTotals::markSubTotalRow(int row)
{
    // As InsertSubTotal leaves its rows: locked, bold, the subtotal colour.
    LockRow(m_list, row);
    m_list->SetBold(-1, row, true);
    m_list->SetBackColor(-1, row, GetSubTotalRowColor());
}

int SalesSubTotals::GetOrderFirstRow(int row) const
{
    row = resolveRow(row);
    if (row < 1)
        return row;
    const int code = codeAt(row);
    int first = row;
    while (first > 1 && codeAt(first - 1) == code)
        --first;
    return first;
}

void SalesSubTotals::DispCurSubTot(int row)
{
    row = resolveRow(row);
    if (row < 1 || row > m_list->MaxRows()) {
        m_totals.ShowOrderSubtotal(Money());
        return;
    }
    const int code = codeAt(row);
    Money sum;
    // A row without a customer (the entry row, a "[소 계]" row) belongs to
    // no order: its subtotal is 0, never the sum of subtotal rows.
    if (code != 0) {
        const int entryRow = m_list->MaxRows();
        for (int r = GetOrderFirstRow(row); r < entryRow && codeAt(r) == code; ++r)
            sum += amountAt(m_list, SalesCol::Total, r);
    }
    m_totals.ShowOrderSubtotal(sum);
}

void SalesSubTotals::DispSubTotUpdate(int row)
{
    using namespace SalesCol;
    row = resolveRow(row);
    const int entryRow = m_list->MaxRows();
    if (row < 1 || row >= entryRow)
        return;
    const int code = codeAt(row);
    const int first = GetOrderFirstRow(row);
    int last = row;
    if (code != 0) {
        while (last + 1 < entryRow && codeAt(last + 1) == code)
            ++last;
    }

    if (first == last) {
        // One line left: a "[소 계]" row below it belonged to a larger order.
        const int below = last + 1;
        if (below < entryRow && m_list->GetText(SaleCode, below).isEmpty()
            && SalesTotals::IsSubTotalRow(m_list, below)) {
            DeleteSpreadRow(m_list, below, false, false);
            m_list->SetMaxRows(m_list->MaxRows() - 1);
        }
        m_totals.Recompute();
        // An order of one line: its subtotal is that line's amount.
        if (code != 0)
            m_totals.ShowOrderSubtotal(amountAt(m_list, Total, row));
        return;
    }

    Money sums[4];
    for (int r = first; r <= last; ++r) {
        for (int i = 0; i < 4; ++i)
            sums[i] += amountAt(m_list, kSummed[i], r);
    }
    const int below = last + 1;
    if (SalesTotals::IsSubTotalRow(m_list, below)) {
        for (int i = 0; i < 4; ++i)
            m_list->SetText(kSummed[i], below, sums[i].toString());
    }
    m_totals.Recompute();
    m_totals.ShowOrderSubtotal(sums[2]);
}

void SalesSubTotals::AfterRowRemoved(int removedRow)
{
    // The order that now stands where the line was may have lost its first
    // line: its "[소 계]" must not keep the sum of the line that is gone.
    if (removedRow < m_list->MaxRows() && codeAt(removedRow) != 0)
        DispSubTotUpdate(removedRow);
    DispSubTotUpdate(removedRow - 1 >= 1 ? removedRow - 1 : 1);
}
