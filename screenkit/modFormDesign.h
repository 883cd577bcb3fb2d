#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// Building a window as its design gives it: the frame of a fixed-size
// dialog, and controls that carry their design names and places.

// Design sizes are in twips; the program draws at a fixed 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;

// A dialog the user cannot resize: a title bar with only the close button.
inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Gives a new control its design name (its objectName, which tests and the
// settings files find it by) and its place in pixels; returns the control.
template<class Control>
Control *PlaceControl(Control *control, const QString &name, const QRect &geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}
