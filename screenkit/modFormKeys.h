#pragma once

#include <QString>

class QAbstractButton;
class QIcon;
class QLabel;
class QWidget;

// The function keys of the list windows and pickers, a window's first
// placement, and the key-help line at the bottom of list, picker and edit
// windows.

// Window kinds passed to DoFormFuncKey and SetKeyHelp.
enum FormKind : int {
    formList = 0,       // list window
    formEdit = 1,       // edit dialog
    formPicker = 2,     // picker
};

// Dispatches F2 (ActionAdd), F3 (ActionEdit), F4 (ActionDelete), F5
// (RefreshSheet), F6 (the find box takes the focus, when the window has one)
// and F7 (ActionNextFind, list windows with a find box only) to the window's
// contracts (screenkit/WindowContracts.h); a contract the window does not
// offer is skipped. key is the Qt key; modifiers play no part. True for
// every key from F2 to F7, even when nothing was done, so the caller can
// handle its own further keys when it is false.
bool DoFormFuncKey(QWidget *window, int key, int kind, bool hasFindBox);

// Puts the window at the top of its screen, centred horizontally (never
// starting left of the screen), unless it keeps its own placement (see
// KeepPlacement) or its settings file holds a saved one, which the window's
// LoadFormIni then applies. With takeMainIcon the window takes the main
// window's icon. When the window is first shown, with the size its load gave
// it, it is centred again if that size changed since, and in every case made
// to fit in the free area of its screen (FitWindowOnScreen).
void CenterForm(QWidget *window, bool takeMainIcon);

// Makes the window, with the window manager's frame, lie inside the free
// area of its screen at the desktop's font and scale: smaller when it is
// larger (a fixed size or a minimum gives way down to what its layout needs),
// moved in when it reaches past an edge.
void FitWindowOnScreen(QWidget *window);

// What a window manager's frame takes of the screen's width, at most, for
// windows that size themselves to the screen before they have a frame.
inline constexpr int kWindowFrameAllowance = 16;

// The window property that, set true, makes CenterForm leave the window
// where it is: the main window and windows placed by their own design.
inline constexpr char kKeepPlacement[] = "KeepPlacement";
void SetKeepPlacement(QWidget *window, bool keep = true);

// The icon that CenterForm gives a window that asks for the main window's.
// The main window sets it when it loads; until then it is the
// application's icon.
void SetMainWindowIcon(const QIcon &icon);
QIcon MainWindowIcon();

// Sets up the key-help panel: green text on the button-face colour, a sunken
// frame, left-aligned, and the help text of the window kind (the flag
// chooses the picker's text). Another kind leaves the text as it is.
void SetKeyHelp(QLabel *panel, int kind, bool flag);

// The help text of a window kind, or a null text for another kind.
QString KeyHelpText(int kind, bool flag);

// Makes button the window's cancel button: Esc anywhere in the window
// clicks it, whichever control has the cursor (a grid or a date box that
// keeps its other keys to itself included).
void SetCancelButton(QWidget *window, QAbstractButton *button);
