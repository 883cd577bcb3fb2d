#pragma once

#include <QByteArray>
#include <QString>

// The text layer of the PDFs the program writes. A PDF names each glyph it
// shows by the character it stands for (its ToUnicode map), so that a
// viewer's search, a copied text or pdftotext read the text printed. Qt's
// PDF writer names a glyph by the lowest character the font maps to it, and
// fonts such as the Nanum family map the control characters U+0001 to
// U+001F to the blank's glyph: every blank then reads back as U+0001, and
// "합 계", or a name with a blank in it, is found nowhere in the file.
//
// MendPdfTextLayer names every glyph that the text layer calls a control
// character a blank (U+0020); nothing else changes. Each name keeps its
// length, so the file keeps its size and every offset in it.

// Mends a PDF in memory; returns how many glyph names it changed.
int MendPdfTextLayer(QByteArray &pdf);

// Mends a PDF file in place (replaced whole, or left as it was); false when
// it could not be read or written.
bool MendPdfTextLayerOfFile(const QString &path);
