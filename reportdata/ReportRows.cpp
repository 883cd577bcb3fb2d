/*
 * Adapts the indexed rows into a pull reader with its own position counter.
 */
#include "reportdata/ReportRows.h"

std::function<bool(QVariantList &)> ReportRows::reader() const
{
    // The reader keeps a pointer to this object, so the rows must outlive it.
    return [this, next = qsizetype(0)](QVariantList &values) mutable {
        if (next >= size())
            return false;
        this->values(next++, values);
        return true;
    };
}
