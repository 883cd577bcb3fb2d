#pragma once

// Program-wide values: the g_… values the shell and the windows share. Each
// lives with the layer that owns it; this header gathers them. Other state
// that lasts the whole run is kept at file scope in the one file that owns
// it, behind that file's routines, and is not gathered here: the clock's
// fixed time, the message-box routing and its test responder, the launcher
// and the desktop's opener, the printer's settings, the engine's hooks, the
// write unit's held boxes, the window registry, the start-up's and the
// backup's own flags, and the like.

#include "platform/ProgramTitle.h"      // g_sAppTitle, kAppTitle
#include "platform/SpreadPrinter.h"     // g_oPrint
#include "records/Connections.h"        // connections and paths
#include "records/ProgramOptions.h"     // workstation values and shop options
#include "screenkit/GridDefaults.h"     // grid row height and font size

// Flags set by the shell's start-up and the windows.
inline bool g_bRingvuEnabled = false;    // caller-ID features available
inline bool g_bRefreshSale = false;      // the sales grid must be reloaded
