#pragma once

// Program-wide values. Each lives with the layer that owns it; this header
// gathers them for the shell and the windows. Nothing else in the program
// is global.

#include "platform/ProgramTitle.h"      // g_sAppTitle, kAppTitle
#include "platform/SpreadPrinter.h"     // g_oPrint
#include "records/Connections.h"        // connections and paths
#include "records/ProgramOptions.h"     // workstation values and shop options
#include "screenkit/GridDefaults.h"     // grid row height and font size

// Flags set by the shell's start-up and the windows.
inline bool g_bRingvuEnabled = false;    // caller-ID features available
inline bool g_bRefreshSale = false;      // the sales grid must be reloaded
