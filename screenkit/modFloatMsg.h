#pragma once

#include <QString>

class QWidget;

// Shows the self-closing message; modal 1 waits until it has closed, 0
// returns at once and keeps it on top. Every caller gives 500 ms, 1 and
// &H00FFFF00.
void ShowFloatMsg(const QString &message, short delay = 500, int modal = 1,
                  unsigned int backColor = 0x00FFFF00);

// Keeps the window above every other window without moving or resizing it.
void SetTopMost(QWidget *window);
