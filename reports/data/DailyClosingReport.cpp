/*
 * Gathers a period's daily closing figures from the main database: the opening balance before the
 * period, the sales and their discounts, the receipts split by kind, and the points earned and
 * spent. Four queries run one after another on one recordset, each closed before the next opens.
 * The first query that fails to open returns false, and the figures then hold only what was read
 * before it.
 */
#include "reports/data/DailyClosingReport.h"

#include "records/modAdoDB.h"
#include "records/modCommonData.h"
#include "records/Connections.h"

using namespace Qt::StringLiterals;

bool DailyClosingReport::read(const ReportPeriod &period, DailyClosingFigures &figures)
{
    // Reset first, so a reused struct keeps no values from an earlier read.
    figures = {};
    figures.opening = GetAnyBalance(period.from, -1);
    const QVariantList range{period.from, period.to};
    RecordsetPtr rs;

    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT SUM(합계금액), SUM(할인금액) FROM 매출 WHERE 매출일자 BETWEEN ? AND ?"_s,
                          range))
        return false;
    // An empty sum reads as 0.
    figures.sales = Money::fromVariant(rs->value(0));
    figures.salesDC = Money::fromVariant(rs->value(1));
    CloseAdoObject(rs);

    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT 수금구분, SUM(수금액), SUM(할인금액), SUM(사용포인트) FROM 수금 "
                          u"WHERE 수금일자 BETWEEN ? AND ? GROUP BY 수금구분"_s,
                          range))
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        const Money amount = Money::fromVariant(rs->value(1));
        // Kinds 0, 1 and 2 fill cash, card and points; one row per kind because of the GROUP BY. A
        // row of kind 3 sets none of them but still adds its discount and used points below.
        switch (rs->value(0).toInt()) {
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
        // Summed over every kind, unlike the three amounts above, which each take one row.
        figures.receiptDC += Money::fromVariant(rs->value(2));
        figures.receiptPoints += rs->value(3).toLongLong();
    }
    CloseAdoObject(rs);

    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT SUM(포인트) FROM 매출 WHERE 매출일자 BETWEEN ? AND ? AND 포인트 <> 0"_s,
                          range))
        return false;
    figures.pointsEarned = rs->value(0).toLongLong();
    CloseAdoObject(rs);

    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT SUM(사용포인트) FROM 수금 WHERE 수금일자 BETWEEN ? AND ? AND 사용포인트 <> 0"_s, range))
        return false;
    figures.pointsSpent = rs->value(0).toLongLong();
    CloseAdoObject(rs);
    return true;
}
