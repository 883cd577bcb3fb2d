#pragma once

// The databases of the report benchmarks.

#include <QString>

// Opens the cached shop as g_cnMain (the cache itself: the reports only
// read it) and a new report database in folder as g_cnReport, without
// fsync as the program's per-run copy. False, the reason printed, when
// either cannot be opened.
bool OpenReportShop(const QString &cache, const QString &folder);
