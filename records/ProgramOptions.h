#pragma once

// The workstation's values and the shop options the program reads all the
// time. Set during start-up (InitApp, ReadOptions) and by the options and
// network dialogs; the records and every window read them.

#include <QString>

// Workstation values.
inline QString g_sTerminalNo = QStringLiteral("0");
inline short g_iCSType = 0;              // 0 server or stand-alone, 1 network client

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
