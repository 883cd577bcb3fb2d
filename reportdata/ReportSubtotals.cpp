/*
 * Copies the rows in order and inserts a made subtotal row after each run of equal keys, only when
 * the rows carry more than one key.
 */
#include "reportdata/ReportSubtotals.h"

QList<QVariantList> WithSubtotals(const QList<QVariantList> &rows, int keyIndex, const SubtotalMaker &make,
                                  QList<int> *subtotalRows)
{
    QList<QVariantList> result;
    // With no rows this loop never runs, so rows.first() is never reached on an empty list.
    bool severalKeys = false;
    for (const QVariantList &row : rows) {
        if (row.value(keyIndex) != rows.first().value(keyIndex)) {
            severalKeys = true;
            break;
        }
    }
    QList<QVariantList> run;
    auto close = [&]() {
        if (severalKeys && run.size() >= 2) {
            if (subtotalRows)
                *subtotalRows << int(result.size());
            result << make(run);
        }
        run.clear();
    };
    for (const QVariantList &row : rows) {
        if (!run.isEmpty() && row.value(keyIndex) != run.first().value(keyIndex))
            close();
        run << row;
        result << row;
    }
    // The last run closes here: keys A, A, B give A, A, subtotal, B, with subtotalRows {2}.
    close();
    return result;
}
