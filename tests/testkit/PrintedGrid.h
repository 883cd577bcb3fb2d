#pragma once

#include "platform/SpreadPrinter.h"
#include "tests/testkit/PrintServer.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>
#include <utility>

// The print component as the windows call it: it prints as the program
// does, and notes where each grid it printed lies on the paper (A4 in the
// call's orientation, within the call's margins), as the layout places it.
class PlacingSpreadPrinter : public SpreadPrinter
{
public:
    // A printed grid's first page, in millimetres from the paper's top-left
    // corner: each printed column's left and right edge, and the top of the
    // header row, the bottom of the header row and of the last row; and the
    // left and right edge of the page's printable area (within the call's
    // margins).
    struct Placed {
        QList<std::pair<double, double>> columns;
        double top = 0, headerBottom = 0, bottom = 0;
        double areaLeft = 0, areaRight = 0;
    };
    QList<Placed> placed;

    bool PrintSpread(QTableView *grid, const QString &formName, const QString &title, const QString &shopLine,
                     const QString &subTitle, int orientation, double m1, double m2, double m3, double m4,
                     int printedRows = -1) override;
};

// The desktop's font for a scope, as a user's desktop may have it: its
// family at the application's size (the grid takes it on screen, the paper
// keeps its own print font); the application's font comes back at the
// scope's end. "NanumGothicCoding" sets figures narrower than the print
// font does.
class DesktopFont
{
public:
    explicit DesktopFont(const QString &family);
    ~DesktopFont();
    DesktopFont(const DesktopFont &) = delete;
    DesktopFont &operator=(const DesktopFont &) = delete;

private:
    QFont m_saved;
};

// Puts a placing printer in as the program's print component, initialised
// with the title, and hands it back (the component owns it).
PlacingSpreadPrinter *InstallPlacingPrinter(const QString &title);

// Waits for the one job on the A4 queue and the one grid the printer placed
// (a failure unless there is exactly one of each), checks that its words
// lie inside their columns (ExpectWordsInsideTheirColumns, at least one
// word looked at) and returns the PDF's texts as the grid printed them
// (PrintedTexts; none after a failure).
QList<PrintServer::Word> ExpectOneGridPrintedInsideItsColumns(const PlacingSpreadPrinter &printer);

// A printed grid's texts rebuilt from the PDF's words (which a reader splits
// at blanks): within the grid's rows the words of one cell (one line of one
// column), elsewhere those of one line (the title, the period, the shop's
// line, the page's number), each joined by a blank in their order, with the
// box of all of them.
QList<PrintServer::Word> PrintedTexts(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid);

// Adds a failure for every word of a PDF's first page, within the grid's
// rows, that reaches past the right edge of the column it starts in (a
// text the column's edge would cut); returns how many words it looked at.
int ExpectWordsInsideTheirColumns(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid);

// The printed words that are exactly text.
int CountWords(const QList<PrintServer::Word> &words, const QString &text);

// The printed words lying in a printed column (their left edge in it), within
// the grid's rows on the first page, the header's included.
QList<PrintServer::Word> WordsInColumn(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid,
                                       int column);

// Adds a failure for every printed word that begins one of the names (by its
// first four characters) but does not end in "…" after whole characters of
// it; returns the names (their first four characters) found on the paper.
QStringList ExpectNamesEndInAnEllipsis(const QList<PrintServer::Word> &words, const QStringList &names);

// A PDF's page as pdftoppm renders it at dpi; a null image, with a failure
// added, when it cannot.
QImage RenderPdfPage(const QString &pdf, int page, int dpi);

// The ink of a rendered page (pixels darker than mid-grey) within a
// rectangle in millimetres from the page's top-left corner: how many pixels,
// and the millimetres they span (null when none).
struct Ink {
    int pixels = 0;
    QRectF bounds;
};
Ink InkWithin(const QImage &page, int dpi, const QRectF &mm);
