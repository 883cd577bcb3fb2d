#pragma once

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;
class SpreadGrid;

// Puts the values of the layers above the records (grid defaults, print
// component, the shell's flags) back to their state before start-up.
void ResetScreenGlobals();

// The control of a window by its name; a missing one fails the test.
template <typename T = QWidget>
T *Control(const QObject *window, const QString &name)
{
    T *control = window->findChild<T *>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// Shows a window and waits until it is the active one and its queued work
// (first focus, deferred layout) has arrived.
void ShowActive(QWidget *window);

// Runs that many passes of the event loop, so that queued work (focus moves,
// a grid's deferred settling) has arrived before the test looks.
void SettleEvents(int passes = 6);

// The widget with the focus once the queued focus moves have arrived.
QWidget *FocusAfterQueue();

// The shown texts of one grid column, from row 1 to the last row.
QStringList ColumnTexts(const SpreadGrid &grid, int col);

// Types text into a grid cell and presses Enter, as the user does (Latin
// letters and digits as keys, Hangul through an input-method commit).
void TypeIntoCell(SpreadGrid *grid, int col, int row, const QString &text);
// Types Hangul as an input method does: each syllable first composed
// (pre-edit), then committed; the last one is left composing.
void ComposeHangul(QWidget *target, const QString &syllables);
// Drags the right edge of a grid column dx pixels with the mouse, as a user
// widens it (press, two moves, release on the header).
void DragColumnEdge(SpreadGrid *grid, int col, int dx);
