#pragma once

#include "records/Money.h"
#include "reportdata/ReportPeriod.h"

#include <optional>

// The figures of the daily closing sheet for a period: what customers
// owed before it, the period's sales and line discounts, its receipts by
// kind with their discounts, and the points earned and spent. The sheet's
// formula rows are the sheet's own.
struct DailyClosingFigures {
    std::optional<Money> opening;   // no value when its look-up failed
    Money sales;
    Money salesDC;
    Money cash;
    Money card;
    Money points;                   // receipts in points, at their money value
    Money receiptDC;
    qint64 receiptPoints = 0;       // points spent by the period's receipts (row 11's note)
    qint64 pointsEarned = 0;
    qint64 pointsSpent = 0;
};

class DailyClosingReport
{
public:
    // Reads the figures in the order of the sheet; at a read that failed
    // (the opening balance's look-up, a query that cannot be opened or
    // whose rows stopped coming; the user has been told once) it stops and
    // returns false, keeping the figures read so far and 0 for the others.
    static bool read(const ReportPeriod &period, DailyClosingFigures &figures);
};
