#pragma once

// Program-wide values. They are set during start-up (InitApp, ReadOptions,
// CreateRPTFile) and by the options and network dialogs; nothing else in the
// program is global.

#include "platform/ProgramTitle.h"
#include "platform/SpreadPrinter.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// Connections and paths.
inline QSqlDatabase g_cnMain;            // main database; invalid when not created
inline QSqlDatabase g_cnReport;          // per-run report database
inline QString g_sDBPath;                // database folder
inline QString g_sDBMainFile;            // main database file
inline QString g_sReportDBFile;          // per-run report database file
inline QString g_sOutputPath;            // RPT folder
inline std::unique_ptr<SpreadPrinter> g_oPrint;

// Workstation values.
inline QString g_sTerminalNo = QStringLiteral("0");
inline short g_iCSType = 0;              // 0 server or stand-alone, 1 network client
inline double g_dGridRowHeight = 14;
inline short g_iGridFontSize = 10;

// Shop options (ReadOptions and the options dialog).
inline QString g_sAdminPWD;              // stored form of the administrator password
inline short g_iQtyDecPlaces = 0;
inline short g_iPriceDecPlaces = 0;
inline int g_lDCInputMode = 0;
inline int g_lDefaultSaleType = 0;
inline int g_lDefaultCursor = 0;
inline short g_iAutoShowCharge = 0;
inline int g_lPointMode = 0;
inline double g_dPointPercent = 0;
inline int g_lPointUseMode = 0;
inline int g_lPointUseValue = 1;

// Flags.
inline bool g_bRingvuEnabled = false;    // caller-ID features available
inline bool g_bRefreshSale = false;      // the sales grid must be reloaded
