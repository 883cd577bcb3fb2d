/*
 * Builds the menu bar in one pass over the menu table. Each menu is kept by name so that later
 * entries naming it as parent land inside it, and each item is kept by name for lookups and for
 * the short-cut buttons. Items emit chosen with their own table entry; the caller-ID item instead
 * reports its tick through autoCallerIdSwitched.
 */
#include "counter/MainMenuBar.h"

#include "counter/MainMenuTable.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modDateBoxes.h"
#include "shell/modRingvu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

MainMenuBar::MainMenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    QHash<QString, QMenu *> menus;
    for (const MainMenuEntry &entry : MainMenuEntries()) {
        // A parent that has not been seen yet, or an empty one, gives nullptr, so the entry goes
        // straight onto the bar; a menu must therefore come before its entries in the table.
        QMenu *parentMenu = menus.value(entry.parent);
        if (entry.action == MenuAction::Menu) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(entry.caption) : addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menu->menuAction()->setObjectName(entry.name);
            menus.insert(entry.name, menu);
            continue;
        }
        if (entry.action == MenuAction::Separator) {
            // A separator without a parent menu is skipped rather than put on the bar.
            if (parentMenu)
                parentMenu->addSeparator();
            continue;
        }
        QAction *item = parentMenu ? parentMenu->addAction(entry.caption) : addAction(entry.caption);
        item->setObjectName(entry.name);
        m_items.insert(entry.name, item);
        if (entry.action == MenuAction::RingvuEnabled) {
            // Enabled and ticked by the caller-ID set-up while the window loads.
            item->setCheckable(true);
            item->setEnabled(false);
            m_autoCallerId = item;
            m_ringvuMenus << item;
            // triggered carries the new checked state, which is passed on as the switch's on or
            // off.
            connect(item, &QAction::triggered, this, &MainMenuBar::autoCallerIdSwitched);
            continue;
        }
        item->setEnabled(isAvailable(entry));
        // The table's entries live as long as the program.
        const MainMenuEntry *chosenEntry = &entry;
        connect(item, &QAction::triggered, this, [this, chosenEntry] { emit chosen(*chosenEntry); });
    }
    // The item is looked up by name after building, so it keeps its action and lookup but is never
    // shown in its menu.
    if (QAction *standby = m_items.value(u"mnu_RingvuStanbyList"_s))
        standby->setVisible(false);
}

bool MainMenuBar::isAvailable(const MainMenuEntry &entry)
{
    switch (entry.action) {
    case MenuAction::Window:
        // A window counts when the main window opens it itself or when a window of that name has
        // been registered.
        return IsBuiltInWindow(entry.window) || IsWindowRegistered(entry.window);
    case MenuAction::Command:
        return bool(GetMainMenuCommand(entry.name));
    default:
        return true;
    }
}

void MainMenuBar::enableShortCuts(QWidget *column) const
{
    for (const ShortCutButton &def : ShortCutButtons()) {
        auto *button = column->findChild<QPushButton *>(ControlArrayName(u"btnShortCut"_s, def.index));
        // The item is looked up before the button is checked; if either the button or the item is
        // missing, the button is left as it is.
        if (QAction *item = m_items.value(def.item); button && item)
            button->setEnabled(item->isEnabled());
    }
}

void MainMenuBar::initItems()
{
    SetRingvuMenus(m_ringvuMenus, m_autoCallerId);
    if (QAction *network = m_items.value(u"mnuFile_NetWork"_s))
        network->setEnabled(true);
}
