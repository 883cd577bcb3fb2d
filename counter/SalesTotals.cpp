#include "counter/SalesTotals.h"

#include "counter/SalesColumns.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"

#include <QLocale>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The grid column whose sum each hidden column holds.
constexpr int kSumOf[][2] = {
    {SalesCol::SumQuantity, SalesCol::Quantity},
    {SalesCol::SumDiscount, SalesCol::Discount},
    {SalesCol::SumTotal, SalesCol::Total},
    {SalesCol::SumPoint, SalesCol::Point},
};

// A column's sum in fixed point: amounts exactly, quantities and points to
// the grid's four places.
Money cellValue(const SpreadGrid *grid, int col, int row)
{
    return Money::parse(grid->GetText(col, row)).value_or(Money());
}

} // namespace


SalesTotals::SalesTotals(SpreadGrid *list, SpreadGrid *total, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_total(total)
{
    SpreadModel *model = list->spreadModel();
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        // The hidden sums are written here; a change of them alone is no news.
        if (!m_writing && from.column() + 1 <= SalesCol::DataCols)
            scheduleRecompute();
        (void)to;
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &SalesTotals::scheduleRecompute);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SalesTotals::scheduleRecompute);
    connect(model, &QAbstractItemModel::modelReset, this, &SalesTotals::scheduleRecompute);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SalesTotals::scheduleRecompute);
}

bool SalesTotals::IsSubTotalRow(const SpreadGrid *list, int row)
{
    return list->GetText(SalesCol::SaleDate, row) == kSubTotalLabel;
}

void SalesTotals::scheduleRecompute()
{
    if (m_writing || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            Recompute();
    });
}

void SalesTotals::Recompute()
{
    m_pending = false;
    const int rows = m_list->MaxRows();
    // The hidden sums take the subtotal rows too; the totals row only the
    // lines, summed apart so that the subtotal rows never push it past
    // the range.
    Money sums[4];
    Money lineSums[4];
    bool subTotalPast = false;
    for (int row = 1; row <= rows; ++row) {
        const bool subTotal = IsSubTotalRow(m_list, row);
        for (int i = 0; i < 4; ++i) {
            const Money value = cellValue(m_list, kSumOf[i][1], row);
            sums[i] += value;
            if (!subTotal)
                lineSums[i] += value;
            // A subtotal row always holds its figures; an empty one held a
            // sum past the range.
            else if (m_list->GetText(kSumOf[i][1], row).isEmpty())
                subTotalPast = true;
        }
    }

    m_writing = true;
    const bool hasSumCols = m_list->MaxCols() >= SalesCol::AllCols && rows >= 1;
    bool held = !subTotalPast;
    for (int i = 0; i < 4; ++i) {
        if (hasSumCols) {
            for (int row = 2; row <= rows; ++row) {
                if (!m_list->GetText(kSumOf[i][0], row).isEmpty())
                    m_list->SetText(kSumOf[i][0], row, QString());
            }
            m_list->SetText(kSumOf[i][0], 1, sums[i].toString());
        }
        if (m_total->MaxRows() >= 1)
            m_total->SetText(kSumOf[i][1], 1, lineSums[i].toString());
        held = held && lineSums[i].isHeld();
    }
    m_writing = false;
    m_totalsPast = !held;
    tellPastRange();
}

void SalesTotals::ShowOrderSubtotal(Money sum)
{
    if (m_total->MaxRows() >= 1)
        m_total->SetText(SalesCol::ProductName, 1, u"[주문소계: "_s + FormatWholeAmount(sum) + u"]"_s);
    m_orderPast = !sum.isHeld();
    tellPastRange();
}

void SalesTotals::tellPastRange()
{
    m_watch.shown(m_totalsPast || m_orderPast);
}
