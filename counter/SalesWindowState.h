#pragma once

#include "records/CProduct.h"
#include "records/CSale.h"

#include <QString>

// What the parts of the sales counter share for the window's lifetime: the
// one sale record through which every line is written, the one product
// record of the price and point look-ups, and the entry values.
struct SalesWindowState {
    CSale sale;
    CProduct product;
    // The date of the blank entry row: today at load, then the last date typed.
    QString m_sLastDate;
    // Products queued by a multi-select pick, and the quantity picked.
    QString m_sProductQueue;
    double m_dPickedQty = 0;
    // Up was pressed in the entry row.
    bool m_bUpInEntryRow = false;
};
