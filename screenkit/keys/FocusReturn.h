#pragma once

// Gives the keyboard back to the window a closed window was opened from.
//
// When one of the program's windows with a parent window (a list, a
// dialog, a child window opened from the menu or a button) closes while
// it is the active window, the window manager may leave the keyboard with
// no window of the program (seen after a click on a "닫기" button). The
// parent window is then activated again, and its keyboard focus goes back
// to the control that had it before the child opened - for a grid whose
// cell editor had it, the grid, which opens the cell again.
//
// Installed once on the application by the program's start-up (and by the
// tests' main).
void InstallFocusReturn();
