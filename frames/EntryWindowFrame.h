#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QObject;
class QWidget;
class SpreadGrid;

// What an entry-grid window with a filter bar (the main window, the
// reservation book, the purchase window) does around its own controls: it
// keeps the placement it was loaded with and stores it only when the user
// moved it, refreshes its list when it is first shown, sees every key before
// its controls, once per key, and takes the keys these windows share. The
// window owns one and calls it from its load, showEvent (the main window:
// its first activation), closeEvent and eventFilter.
class EntryWindowFrame
{
public:
    // Where the window sees its keys.
    enum class KeyPreview {
        // Through its filter on each of its controls and on itself (set up
        // by finishLoad): a key is seen where it is first delivered, and a
        // key the frame or the window takes goes no further.
        Controls,
        // Through its filter on the application, for a window whose
        // controls come and go (the main window's cell editors): a key of
        // the window is seen once, as it goes to the control with the focus
        // (or to the window when none of its controls has one), and then
        // goes on unchanged, taken or not.
        Application,
    };

    explicit EntryWindowFrame(QWidget *window, KeyPreview preview = KeyPreview::Controls)
        : m_window(window), m_preview(preview)
    {
    }

    // The end of the window's load, after it has placed itself and set up
    // its grids: the stored placement is applied and kept, and the window's
    // eventFilter sees the events of every control and of the window (or of
    // the whole application, see KeyPreview).
    void finishLoad();
    // The window goes: its filter on the application is taken off before
    // the rest of its shutdown runs.
    void unload();

    // The first show since the window loaded or closed: opening (the
    // window's own devices) runs, then pending events (the window gets its
    // size), then refresh, then the Hangul input mode. Later shows do
    // nothing.
    void shown(const std::function<void()> &refresh, const std::function<void()> &opening = {});

    // The window closes: its placement is stored when it was shown and
    // moved.
    void closing();
    // The program placed the window anew (fitted on the screen, maximised):
    // that place is the one it opened in.
    void placementSettled();

    // The keys every entry window takes alike: F3 puts the cursor into the
    // filter bar's party box, F4 deletes the active line, F5 lists again,
    // and so does Enter in the party box (refresh looks up a word typed
    // there first), Esc empties the party box and lists again when it held
    // a text (or when narrowed says the list shows less than the bar's
    // period otherwise), and goes on to the control (a grid's cell edit ends
    // without its text).
    void setKeys(QComboBox *partyBox, std::function<void()> remove, std::function<void()> refresh,
                 std::function<bool()> narrowed = {});

    // A key press at the window's eventFilter: where it is seen (see
    // KeyPreview), the frame's keys, else the window's own (windowKey: true
    // when it took the key). True when the key was taken and goes no
    // further (with the application's filter: only Enter in the party box,
    // which the box itself must not see). Each press is taken once
    // (KeyPressNumber), and none while a modal window blocks the window.
    bool keyPressed(QObject *watched, const QKeyEvent *key,
                    const std::function<bool(QObject *watched, int key)> &windowKey);

private:
    // A key passed up from a child comes to the window's filter again for
    // each parent: true only where the window first sees it.
    bool firstDelivery(QObject *watched, const QKeyEvent *key);
    // Through the application's filter: true only as the key of the window
    // goes to the control with the focus, once.
    bool firstAtFocus(QObject *watched, const QKeyEvent *key);
    bool frameKey(QObject *watched, int key);

    QWidget *m_window;
    KeyPreview m_preview;
    QPointer<QComboBox> m_partyBox;
    std::function<void()> m_remove;
    std::function<void()> m_refresh;
    std::function<bool()> m_narrowed;
    QRect m_loadPlacement;
    bool m_activated = false;
    // The last key press the window took (its KeyPressNumber).
    quint64 m_keyPress = 0;
};

// One column of an entry grid: its header and width (0: hidden).
struct EntryGridColumn {
    QString header;
    double width;
};

// Sets up the data columns of an entry grid in order from column 1:
// header, field name (ids, as the list query names them), width or hidden.
// The grid's right-click opens the grid menu, and a width the user drags is
// stored in the window's settings file.
void SetEntryGridColumns(QWidget *window, SpreadGrid *grid, const QList<EntryGridColumn> &columns,
                         const QStringList &ids);

// Whether a focus-out at watched means the focus really leaves the editable
// filter box: seen at the box itself (an editable combo hands its focus
// events to its line edit directly, past every event filter) or its line
// edit; not when the box opens its own list, another window becomes active,
// or the focus stays inside the box.
bool FocusLeavesBox(QObject *watched, const QEvent *event, const QComboBox *box);

// Lets the filter box take its focus-out with its signals held back, from
// the window's eventFilter (true: the event is taken). Qt's editable combo
// treats a text equal to one of its items as a choice of that item when the
// focus leaves, but only a choice from the list may list again.
bool LeaveFilterBoxQuietly(QObject *watched, QEvent *event, QComboBox *box);

// Escape in the window: empties the filter box. True when it held a text or
// the list is narrowed otherwise, so that the window lists again without the
// filter.
bool ClearFilterBox(QComboBox *box, bool narrowed = false);

// Prints the window's list as a landscape page under its title and the shop
// line, with "( caption: from<separator>to )" of the two date boxes as
// sub-title. The blank entry row (the list's last row) stays off the
// paper, even with its date filled in. Nothing without a print component.
void PrintPeriodList(QWidget *window, SpreadGrid *grid, const QString &title, const QString &shopLine,
                     const QString &caption, SpreadGrid *const (&dates)[2], const QString &separator,
                     double topMargin = 0.8);

// A caption of a filter bar: a sunken panel, centred.
QLabel *BarLabel(const QString &text, QWidget *parent);

// An upright divider between the groups of a filter bar.
QFrame *BarSeparator(QWidget *parent);
