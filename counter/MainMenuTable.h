#pragma once

// The menu bar of the main window and its short-cut buttons, as one table
// that the bar (MainMenuBar) builds its menus from (and that tests walk).

#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum class MenuAction {
    Menu,            // a top-level menu or a sub-menu: the entries naming it as parent follow
    Separator,
    Window,          // opens `window`, made through the access check
    BackUp,
    Restore,
    AfterService,
    Options,         // the options dialog; reloads the list when the decimal places changed
    Network,         // network set-up; reads the terminal number again
    About,
    Help,
    Exit,
    RingvuEnabled,   // check item: caller-ID devices on or off
    Command,         // an action another folder provides (SetMainMenuCommand)
};

struct MainMenuEntry {
    QString parent;          // objectName of the menu it belongs to; empty: the menu bar
    QString name;            // objectName; empty for a separator
    QString caption;
    MenuAction action = MenuAction::Window;
    QString window;          // objectName of the window it opens (Window, Options, Network, RingvuComPort)
    bool modal = false;      // the right that guards it: its line in the rights
                             // catalogue (shell/FormCatalogue.h)
    short formType = -1;     // -1 none; 0 sales side, 1 purchase side
};

// Every entry of the menu bar in display order.
const QList<MainMenuEntry> &MainMenuEntries();
// The entry of an item, or nullptr.
const MainMenuEntry *FindMainMenuEntry(const QString &name);

struct ShortCutButton {
    int index;               // btnShortCut(index)
    QString caption;
    QString item;            // the menu item whose action it runs
};
const QList<ShortCutButton> &ShortCutButtons();

// The windows of lower layers that the main window opens itself.
bool IsBuiltInWindow(const QString &name);

// Items whose action another folder provides (the sibling programs and the
// support pages): the item is enabled while a command is set for it. An
// empty command removes it.
using MainMenuCommand = std::function<void(QWidget *mainWindow)>;
void SetMainMenuCommand(const QString &item, MainMenuCommand command);
MainMenuCommand GetMainMenuCommand(const QString &item);
