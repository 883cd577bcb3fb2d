/*
 * Widens a resizable window until its table view can show every visible column, its row header,
 * frame and a vertical scroll bar, limited by the screen's available width and the window's
 * maximum width. The window only ever grows here.
 */
#include "screenkit/GridWindowWidth.h"

#include "screenkit/modFormKeys.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

void WidenWindowToGrid(QWidget *window, QTableView *grid)
{
    // Equal minimum and maximum width marks a fixed-width window, which is left alone.
    if (!window || !grid || !grid->model() || window->minimumWidth() == window->maximumWidth())
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    int columns = 0;
    for (int col = 0; col < grid->model()->columnCount(); ++col) {
        if (!grid->isColumnHidden(col))
            columns += grid->columnWidth(col);
    }
    // The row numbers as wide as a long report's need.
    const QHeaderView *rows = grid->verticalHeader();
    const int rowNumbers = rows->isHidden()
                               ? 0
                               : std::max(rows->sizeHint().width(), rows->fontMetrics().horizontalAdvance(u"00000"_s));
    const int needed = columns + rowNumbers + 2 * grid->frameWidth()
                       + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // Activating the layout first makes grid->width() match the window's current size.
    if (QLayout *layout = window->layout())
        layout->activate();
    const int room = screen->availableGeometry().width() - kWindowFrameAllowance;
    // Example: window 800, grid 700, needed 900 gives 1000, then limited by the screen's room and
    // the maximum width; the resize happens only if that exceeds 800.
    const int wider = std::min(window->width() + needed - grid->width(), std::min(room, window->maximumWidth()));
    if (wider > window->width())
        window->resize(wider, window->height());
}
