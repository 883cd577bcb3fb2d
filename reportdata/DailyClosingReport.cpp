#include "reportdata/DailyClosingReport.h"

#include "records/LineTable.h"
#include "records/Settlement.h"
#include "records/modAdoDB.h"
#include "records/modCommonData.h"
#include "records/Connections.h"

using namespace Qt::StringLiterals;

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

    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT SUM(합계금액), SUM(할인금액)"_s + salesInPeriod, range))
        return false;
    // An empty sum reads as 0.
    figures.sales = Money::fromVariant(rs->value(0));
    figures.salesDC = Money::fromVariant(rs->value(1));
    CloseAdoObject(rs);

    // Kinds that stopped coming (told by the recordset) are no sheet.
    if (!ReadAdoRows(g_cnMain,
                     u"SELECT "_s + receipts.type + u", SUM("_s + receipts.amount + u"), SUM("_s + receipts.discount
                         + u"), SUM("_s + receipts.points + u')' + receiptsInPeriod + u" GROUP BY "_s + receipts.type,
                     range, [&figures](const AdoRecordset &row) {
        const Money amount = Money::fromVariant(row.value(1));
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
        figures.receiptDC += Money::fromVariant(row.value(2));
        figures.receiptPoints += row.value(3).toLongLong();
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
