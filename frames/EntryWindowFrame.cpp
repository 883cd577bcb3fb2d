/*
 * Restores and saves the window's placement, routes key presses to the window's eventFilter, and
 * holds the filter-bar and grid helpers that entry windows share. keyPressed first narrows each
 * press to a single delivery through firstDelivery or firstAtFocus. It then tries frameKey before
 * the window's own windowKey. frameKey acts only on what setKeys stored, so setKeys must run
 * before F3–F5, Enter or Esc can do anything. shown and closing share m_activated: a placement is
 * saved only after a show, and shown runs again only after closing resets the flag.
 */
#include "frames/EntryWindowFrame.h"

#include "platform/SpreadPrinter.h"
#include "screenkit/GridMenu.h"
#include "screenkit/keys/KeyPresses.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSystem.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>
#include <utility>

using namespace Qt::StringLiterals;

void EntryWindowFrame::finishLoad()
{
    LoadFormIni(m_window, false);
    // Read after LoadFormIni has applied the stored placement, so closing compares against where
    // the window actually opened.
    m_loadPlacement = m_window->geometry();
    InstallKeyPresses();
    // One application-wide filter also sees controls created later, so no per-child installation
    // is needed.
    if (m_preview == KeyPreview::Application) {
        qApp->installEventFilter(m_window);
        return;
    }
    for (QWidget *child : m_window->findChildren<QWidget *>())
        child->installEventFilter(m_window);
    m_window->installEventFilter(m_window);
}

void EntryWindowFrame::unload()
{
    if (m_preview == KeyPreview::Application)
        qApp->removeEventFilter(m_window);
}

void EntryWindowFrame::shown(const std::function<void()> &refresh, const std::function<void()> &opening)
{
    if (m_activated)
        return;
    if (opening)
        opening();
    m_activated = true;
    // m_activated is already set here, so a show that re-enters during processEvents returns at
    // once instead of refreshing twice.
    QCoreApplication::processEvents();
    refresh();
    SetHangulMode(true);
}

void EntryWindowFrame::placementSettled()
{
    m_loadPlacement = m_window->geometry();
}

void EntryWindowFrame::closing()
{
    // A window that was never shown has no place of its own to keep.
    const bool wasShown = std::exchange(m_activated, false);
    if (wasShown && m_window->geometry() != m_loadPlacement)
        SaveFormIni(m_window);
}

void EntryWindowFrame::setKeys(QComboBox *partyBox, std::function<void()> remove, std::function<void()> refresh,
                               std::function<bool()> narrowed)
{
    m_partyBox = partyBox;
    m_remove = std::move(remove);
    m_refresh = std::move(refresh);
    m_narrowed = std::move(narrowed);
}

bool EntryWindowFrame::keyPressed(QObject *watched, const QKeyEvent *key,
                                  const std::function<bool(QObject *watched, int key)> &windowKey)
{
    const bool first =
        m_preview == KeyPreview::Application ? firstAtFocus(watched, key) : firstDelivery(watched, key);
    if (!first)
        return false;
    // Keys handled meanwhile (in a dialog the action opened) are not this
    // one: passed on to the parents, it is still the same press.
    const KeyPressHeld held;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool inPartyBox = m_partyBox && (watched == m_partyBox || watched == m_partyBox->lineEdit());
    // Because of the short-circuit ||, windowKey is asked only when frameKey did not take the key.
    const bool taken = frameKey(watched, key->key()) || windowKey(watched, key->key());
    // Example: in Application mode F5 runs m_refresh but returns false, so the key still reaches
    // the focused control.
    return (m_preview == KeyPreview::Controls && taken) || (enter && inPartyBox && m_refresh);
}

bool EntryWindowFrame::frameKey(QObject *watched, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The list of the party typed, as F5 gives it.
        if (!m_partyBox || !m_refresh || (watched != m_partyBox && watched != m_partyBox->lineEdit()))
            return false;
        m_refresh();
        return true;
    // F3, F4 and F5 count as taken even when there is no box or callback, so in Controls mode they
    // never reach the focused control.
    case Qt::Key_F3:
        if (m_partyBox && m_partyBox->isVisible())
            m_partyBox->setFocus();
        return true;
    case Qt::Key_F4:
        if (m_remove)
            m_remove();
        return true;
    case Qt::Key_F5:
        if (m_refresh)
            m_refresh();
        return true;
    case Qt::Key_Escape:
        // The list is refreshed only when ClearFilterBox really cleared something. An empty box
        // that is not narrowed skips the refresh.
        if (m_partyBox && ClearFilterBox(m_partyBox, m_narrowed && m_narrowed()) && m_refresh)
            m_refresh();
        // The key goes on: in the grid it puts an edited cell's text back
        // and ends the edit.
        return false;
    default:
        return false;
    }
}

bool EntryWindowFrame::firstDelivery(QObject *watched, const QKeyEvent *key)
{
    const quint64 press = KeyPressNumber(watched, key);
    // A press number of zero is never taken. A number equal to m_keyPress is the same press
    // arriving again at a parent.
    if (press == 0 || press == m_keyPress)
        return false;
    m_keyPress = press;
    return true;
}

bool EntryWindowFrame::firstAtFocus(QObject *watched, const QKeyEvent *key)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    const quint64 press = KeyPressNumber(watched, key);
    if (press == 0 || press == m_keyPress)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // When no control of this window has the focus, the first delivery seen to any of its widgets
    // counts.
    const bool first = focus && focus->window() == m_window ? widget == focus : true;
    if (first)
        m_keyPress = press;
    return first;
}

void SetEntryGridColumns(QWidget *window, SpreadGrid *grid, const QList<EntryGridColumn> &columns,
                         const QStringList &ids)
{
    // Grid columns are 1-based, so list entry col-1 fills grid column col. ids needs at least as
    // many entries as columns.
    for (int col = 1; col <= columns.size(); ++col) {
        const EntryGridColumn &column = columns.at(col - 1);
        grid->SetText(col, 0, column.header);
        grid->SetColID(col, ids.at(col - 1));
        if (column.width > 0)
            grid->SetColWidth(col, column.width);
        else
            grid->SetColHidden(col, true);
        if (column.width > 0)
            KeepColumnTextsWhole(grid, col);
    }
    QObject::connect(grid, &SpreadGrid::RightClick, window, [window, grid] { ShowGridMenu(window, grid); });
    // A single drag may resize a range of columns, and each width from col1 to col2 is saved.
    QObject::connect(grid, &SpreadGrid::ColWidthChange, window, [window, grid](int col1, int col2) {
        for (int col = col1; col <= col2; ++col)
            SaveSpreadColWidth(window, grid, col);
    });
}

bool FocusLeavesBox(QObject *watched, const QEvent *event, const QComboBox *box)
{
    if (event->type() != QEvent::FocusOut || (watched != box && watched != box->lineEdit()))
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    const QWidget *next = QApplication::focusWidget();
    return !(next && (next == box || box->isAncestorOf(next)));
}

bool LeaveFilterBoxQuietly(QObject *watched, QEvent *event, QComboBox *box)
{
    if (event->type() != QEvent::FocusOut || watched != box)
        return false;
    // The blocker holds only while the box handles the event itself. Returning true keeps Qt from
    // delivering the event a second time.
    const QSignalBlocker quiet(box);
    static_cast<QObject *>(box)->event(event);
    return true;
}

bool ClearFilterBox(QComboBox *box, bool narrowed)
{
    if (box->currentText().isEmpty() && !narrowed)
        return false;
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return true;
}

void PrintPeriodList(QWidget *window, SpreadGrid *grid, const QString &title, const QString &shopLine,
                     const QString &caption, SpreadGrid *const (&dates)[2], const QString &separator,
                     double topMargin)
{
    if (!g_oPrint)
        return;
    const QString subTitle =
        u"( "_s + caption + u": "_s + DateBoxText(dates[0]) + separator + DateBoxText(dates[1]) + u" )"_s;
    // Example: MaxRows of 11 prints 10 lines. A grid with no rows gives 0, not -1.
    const int lines = std::max(0, grid->MaxRows() - 1);
    g_oPrint->PrintSpread(grid, window->objectName(), title, shopLine, subTitle, 2, topMargin, 0.25, 0.5, 0.5,
                          lines);
}

QLabel *BarLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame *BarSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
