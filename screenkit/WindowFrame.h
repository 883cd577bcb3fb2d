#pragma once

// Where a window's frame (the window manager's title bar and borders) lies
// on the screen now. Qt's QWidget::frameGeometry and QWidget::pos keep the
// frame's margins from the last move or resize Qt heard of; a frame the
// window manager has put round the window since moves no inside, so there
// they lag behind (a window framed after Qt last heard of it shows its
// inside, or a frame of 1x1, wherever its title bar really lies). Every
// placement rule goes by these instead.

#include <QMargins>
#include <QRect>

class QWidget;

// The margins of the window manager's frame as the window system reports
// them at this moment; none before the window is framed, nor while a frame
// is still being put round it (a frame not yet grown to the window gives
// margins below zero).
QMargins WindowFrameMargins(const QWidget *window);

// The frame, title bar included: of a shown, framed window its inside with
// WindowFrameMargins; otherwise QWidget::frameGeometry.
QRect WindowFrameGeometry(const QWidget *window);
