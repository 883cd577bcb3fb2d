#pragma once

#include <QString>

// Scanners are set up to send "&" before the code so that the main window
// can tell a scan from typing; the mark is not part of the code.
QString ConvBarCode(const QString &text);
