/*
 * Helpers that let tests drive the screens as a user would: show and activate a window, let queued
 * events run, type into grid cells by keys or input-method events, drag a column edge, and put the
 * upper layer's globals back. Most steps end with passes of the event loop, because focus moves
 * and grid settling arrive as queued events, and a test that looks before they run sees the old
 * state.
 */
#include "tests/testkit/ScreenHelpers.h"

#include "platform/SpreadPrinter.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QHeaderView>
#include <QMouseEvent>

// Sets fixed values instead of restoring saved ones, so a test that changed the print component,
// the printer factory, the grid's row height or font size, or either shell flag leaves nothing
// behind for the next test.
void ResetScreenGlobals()
{
    g_oPrint.reset();
    SetSpreadPrinterFactory({});
    g_dGridRowHeight = 14;
    g_iGridFontSize = 10;
    g_bRingvuEnabled = false;
    g_bRefreshSale = false;
}

void ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    // A machine busy with the rest of the suite may take seconds to
    // activate a window; a window that never becomes active still fails.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 30000));
    SettleEvents();
}

void SettleEvents(int passes)
{
    // Each pass handles what is queued when it starts, and work posted during a pass waits for the
    // next one, so chains of queued events need several passes.
    for (int i = 0; i < passes; ++i)
        QApplication::processEvents();
}

QWidget *FocusAfterQueue()
{
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

QStringList ColumnTexts(const SpreadGrid &grid, int col)
{
    QStringList out;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        out << grid.GetText(col, r);
    return out;
}

void TypeIntoCell(SpreadGrid *grid, int col, int row, const QString &text)
{
    grid->SetActiveCell(col, row);
    grid->setFocus();
    SettleEvents();
    // Only printable ASCII (0x20 to 0x7e) counts as Latin. A single other character sends the
    // whole text as one commit, and empty text sends only the Enter.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (latin && !text.isEmpty()) {
        // Digits and Latin letters come as keys (a number cell takes no
        // input method).
        QTest::keyClicks(FocusAfterQueue(), text);
        SettleEvents(2);
    } else if (!text.isEmpty()) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(FocusAfterQueue(), &commit);
    }
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Return);
    SettleEvents();
}

void DragColumnEdge(SpreadGrid *grid, int col, int dx)
{
    QHeaderView *header = grid->horizontalHeader();
    // col is one-based, so its header section is col - 1, and edge is that section's last pixel: a
    // section at position 0 with width 80 gives 79.
    const int edge = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) - 1;
    const int y = header->height() / 2;
    QWidget *vp = header->viewport();
    auto send = [vp](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        // Moves carry no button of their own but report the left button as still held, as a real
        // drag does.
        QMouseEvent e(type, pos, vp->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(edge, y), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(edge + dx / 2, y), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(edge + dx, y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(edge + dx, y), Qt::NoButton);
}

void ComposeHangul(QWidget *target, const QString &syllables)
{
    // For syllables A, B, C: pre-edit A; then commit A and pre-edit B; then commit B and pre-edit
    // C, so C is left composing.
    for (qsizetype i = 0; i < syllables.size(); ++i) {
        if (i > 0) {
            QInputMethodEvent commit;
            commit.setCommitString(syllables.mid(i - 1, 1));
            QApplication::sendEvent(target, &commit);
        }
        QInputMethodEvent preedit(syllables.mid(i, 1), {});
        QApplication::sendEvent(target, &preedit);
    }
    SettleEvents(2);
}
