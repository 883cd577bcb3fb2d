#include "reportdata/DailyClosingReport.h"

#include "records/LineTable.h"
#include "records/Settlement.h"
#include "records/modAdoDB.h"
#include "records/modCommonData.h"
#include "records/Connections.h"

using namespace Qt::StringLiterals;

namespace {

// The sum of a money expression over the rows as two sums the engine adds
// without going past its integers, whatever the amounts: the whole won
// and the ten-thousandths left over. (SQLite's own sum of amounts past the
// range fails the whole read; the server's is a number no amount holds.)
QString wholeAndRest(const QString &e)
{
    const QString x = u'(' + e + u')';
    return u"SUM(("_s + x + u" - "_s + x + u" % 10000) / 10000), SUM("_s + x + u" % 10000)"_s;
}

// The two sums put together, checked: past the range, no amount.
Money sumOf(const QVariant &won, const QVariant &rest)
{
    const Money wonCount = Money::fromVariant(won);   // the won, read as a count
    std::int64_t units = 0;
    if (!wonCount.isHeld() || __builtin_mul_overflow(wonCount.units(), Money::kScale, &units))
        return Money::pastRange();
    return Money::fromUnits(units) + Money::fromVariant(rest);
}

}

bool DailyClosingReport::read(const ReportPeriod &period, DailyClosingFigures &figures)
{
    figures = {};
    figures.opening = GetAnyBalance(period.from, -1);
    // Told by the look-up: the view ends there, as at any other read.
    if (!figures.opening)
        return false;
    const QVariantList range{period.from, period.to};
    RecordsetPtr rs;
    const LineTable &sales = LineTable::Sales();
    const Settlement::Table &receipts = Settlement::Receipts();
    const QString salesInPeriod =
        u" FROM "_s + sales.table() + u" WHERE "_s + sales.dateColumn() + u" BETWEEN ? AND ?"_s;
    const QString receiptsInPeriod =
        u" FROM "_s + receipts.table + u" WHERE "_s + receipts.date + u" BETWEEN ? AND ?"_s;

    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT "_s + wholeAndRest(u"합계금액"_s) + u", "_s + wholeAndRest(u"할인금액"_s)
                              + salesInPeriod,
                          range))
        return false;
    // An empty sum reads as 0.
    figures.sales = sumOf(rs->value(0), rs->value(1));
    figures.salesDC = sumOf(rs->value(2), rs->value(3));
    CloseAdoObject(rs);

    // Kinds that stopped coming (told by the recordset) are no sheet.
    if (!ReadAdoRows(g_cnMain,
                     u"SELECT "_s + receipts.type + u", "_s + wholeAndRest(receipts.amount) + u", "_s
                         + wholeAndRest(receipts.discount) + u", SUM("_s + receipts.points + u')' + receiptsInPeriod
                         + u" GROUP BY "_s + receipts.type,
                     range, [&figures](const AdoRecordset &row) {
        const Money amount = sumOf(row.value(1), row.value(2));
        switch (row.value(0).toInt()) {
        case 0:
            figures.cash = amount;
            break;
        case 1:
            figures.card = amount;
            break;
        case 2:
            figures.points = amount;
            break;
        default:
            // A kind the sheet has no row for: its discount and points still count.
            break;
        }
        figures.receiptDC += sumOf(row.value(3), row.value(4));
        figures.receiptPoints += row.value(5).toLongLong();
        return true;
    }))
        return false;

    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT SUM(포인트)"_s + salesInPeriod + u" AND 포인트 <> 0"_s, range))
        return false;
    figures.pointsEarned = rs->value(0).toLongLong();
    CloseAdoObject(rs);

    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT SUM("_s + receipts.points + u')' + receiptsInPeriod + u" AND "_s + receipts.points
                              + u" <> 0"_s,
                          range))
        return false;
    figures.pointsSpent = rs->value(0).toLongLong();
    CloseAdoObject(rs);
    return true;
}
