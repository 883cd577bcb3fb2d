#pragma once

// The program's database connections and the paths of its files. Set during
// start-up (InitApp, CreateRPTFile) and by the network set-up.

#include <QSqlDatabase>
#include <QString>

inline QSqlDatabase g_cnMain;            // main database; invalid when not created
inline QSqlDatabase g_cnReport;          // per-run report database
inline QString g_sDBPath;                // database folder
inline QString g_sDBMainFile;            // main database file
inline QString g_sReportDBFile;          // per-run report database file
inline QString g_sOutputPath;            // RPT folder
