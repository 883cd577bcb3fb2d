/*
 * Scans the IDs in order, so when two columns share an ID the first one's position is returned.
 */
#include "reportdata/ReportColumn.h"

int ReportColumnPos(const ReportColumns &columns, const QString &id)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].id == id)
            return i + 1;
    }
    return 0;
}
