/*
 * Works out where a window's frame lies now from the margins the window system reports, falling
 * back to Qt's stored frame geometry.
 */
#include "screenkit/WindowFrame.h"

#include <QWidget>
#include <QWindow>

QMargins WindowFrameMargins(const QWidget *window)
{
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return {};
    const QMargins margins = handle->frameMargins();
    // A negative side means the frame is still being built, so no margins count yet.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

QRect WindowFrameGeometry(const QWidget *window)
{
    const QMargins margins = WindowFrameMargins(window);
    if (!window->isVisible() || margins.isNull())
        return window->frameGeometry();
    return window->geometry().marginsAdded(margins);
}
