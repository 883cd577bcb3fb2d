#pragma once

// The reservations that the reservation book lists: a date range, an
// optional time window, customer and sale category, ordered by date, time
// and number. Each row holds the thirteen columns of the book in the order
// of fieldNames() (the 예약 column names, and the joined customer and
// product columns under their own names).

#include "records/ListQuery.h"

#include <QString>
#include <QStringList>

struct ReserveListFilter {
    QString fromDate;            // "YYYY-MM-DD"
    QString toDate;
    // The time boxes as they read ("HH:MM" or empty). While both stand at
    // "00:00" and "23:59" no time condition applies; otherwise each
    // non-empty box adds its bound.
    QString fromTime = QStringLiteral("00:00");
    QString toTime = QStringLiteral("23:59");
    int customer = 0;            // <= 0: every customer
    int saleType = -1;           // < 0: every category
    int line = 0;                // > 0: this one reservation, whatever the rest says
};

class ReserveListQuery
{
public:
    static const QStringList &fieldNames();
    static ListQuery query(const ReserveListFilter &filter);
};
