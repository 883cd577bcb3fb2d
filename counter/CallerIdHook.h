#pragma once

// What the main window asks of the caller-ID side. The device code (two
// devices on serial ports, the waiting list, the log) lives with the
// messaging windows and plugs in here; without it the caller-ID items do
// nothing beyond their menu state.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class CallerIdHook
{
public:
    virtual ~CallerIdHook() = default;
    // Opens each of the two devices whose port is set and not yet open,
    // while caller ID is available and switched on; reports its failures.
    virtual void OpenRingvu() = 0;
    // Closes each open device; reports its failures.
    virtual void CloseRingvu() = 0;
    // A caller's number, from a device or from the test box (Ctrl+Shift+F12).
    virtual void OnCallerNumber(const QString &number) = 0;
    // Places the number, or with an empty text the oldest waiting number,
    // into the sales grid's empty active customer cell; true when placed.
    // The grid asks with an empty text when editing starts on an empty
    // customer cell.
    virtual bool InsertCallerClient(const QString &number) = 0;
    // Shows the waiting list of numbers not yet placed.
    virtual void ShowStandbyList() = 0;
    // Hides and unloads the waiting-list window, when it is open.
    virtual void CloseStandbyList() = 0;
};

// Makes the hook for a main window; set by the folder that provides it.
using CallerIdHookFactory = std::function<std::unique_ptr<CallerIdHook>(QWidget *mainWindow)>;
void SetCallerIdHookFactory(CallerIdHookFactory factory);
std::unique_ptr<CallerIdHook> CreateCallerIdHook(QWidget *mainWindow);
