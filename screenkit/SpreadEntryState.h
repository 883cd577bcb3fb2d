#pragma once

// Private to the grid: what its public face (SpreadGrid.cpp) and its entry
// state machine (SpreadEntryState.cpp: keys, moves, editing, focus, mouse)
// share.

#include "screenkit/SpreadGrid.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

// Marks a running event sequence: while it lasts, new user moves wait.
class SpreadGrid::Busy
{
public:
    explicit Busy(SpreadGrid *grid) : m_grid(grid)
    {
        if (grid->m_busy++ == 0)
            grid->m_focusAtStart = grid->hasFocusWithin();
    }
    ~Busy()
    {
        if (!m_grid || --m_grid->m_busy != 0)
            return;
        // A modal window opened by a handler took the focus and, closing,
        // left it nowhere: it comes back here, as it does on the desktop.
        if (m_grid->m_focusAtStart && !QApplication::focusWidget() && m_grid->isVisible()) {
            m_grid->window()->activateWindow();
            m_grid->setFocus(Qt::ActiveWindowFocusReason);
            // Keys typed ahead wait for the focus (see replayKeys).
            m_grid->m_awaitFocus = !m_grid->hasFocusWithin();
        }
        if (!m_grid->m_pendingKeys.empty())
            QTimer::singleShot(0, m_grid.data(), [g = m_grid] {
                if (g)
                    g->replayKeys();
            });
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QPointer<SpreadGrid> m_grid;
};
