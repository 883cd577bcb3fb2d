#pragma once

// Row height and font size every grid starts with; the workstation's
// settings, read at start-up and changed in the options dialog.
inline double g_dGridRowHeight = 14;
inline short g_iGridFontSize = 10;
