#pragma once

#include <QHash>
#include <QList>
#include <QMenuBar>

class QAction;
struct MainMenuEntry;

// The main window's menu bar, built from the menu table (MainMenuTable):
// its menus and items in the table's order, each item enabled while what it
// runs is there, the caller-ID items, and the short-cut buttons that follow
// their items. It runs nothing itself: a chosen item is handed to the
// window (chosen), which runs it.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget *parent);

    // The item of that name (its objectName), or nullptr.
    QAction *item(const QString &name) const { return m_items.value(name); }
    // "자동 발신번호 사용": checkable, switches the caller-ID devices.
    QAction *autoCallerId() const { return m_autoCallerId; }

    // Whether what an entry runs is there: a window of a lower layer or one
    // registered by a later folder, a command set for it; the others always.
    static bool isAvailable(const MainMenuEntry &entry);

    // Each short-cut button under `column` available exactly when its item is.
    void enableShortCuts(QWidget *column) const;

    // While the window loads: the caller-ID items made available (and
    // ticked as the user left them), the network set-up enabled.
    void initItems();

signals:
    // An item was chosen (the caller-ID switch aside).
    void chosen(const MainMenuEntry &entry);
    // The caller-ID switch was ticked or unticked.
    void autoCallerIdSwitched(bool on);

private:
    QHash<QString, QAction *> m_items;
    QAction *m_autoCallerId = nullptr;
    QList<QAction *> m_ringvuMenus;
};
