#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>
#include <memory>

class PrintTarget;
class QTableView;

// The print component: created once at start, initialised with the program
// title, used by the list and report windows to print a grid.
//
// A printed grid has on every page a header block (the title, centred and
// large; the subtitle centred below it; the shop-name line at the left under
// both), then the grid's column headers and as many of its rows as fit,
// then "page / pages" at the foot. Hidden columns and hidden rows are left
// out, and so are the empty rows after the last row holding data.
//
// Paper shows what the screen shows: the table takes the page's printable
// width, and each column is at least as wide as the texts it shows on
// screen take in the print font, so a text the screen shows whole is whole
// on paper, and one the screen cuts keeps at least as much before its "…"
// (or its "###"), inside its column. The columns share the rest of the width
// in proportion to their widths on screen. The print font keeps the grid's
// size, made smaller only when the columns' texts would not fit the page.
// A figure of a total or subtotal row, whole on screen, is whole on paper:
// its column gets room for it, and where even the smallest print font
// leaves too little, it alone is printed smaller. Cells are drawn as the grid draws them (GridCellRoles.h): a run of merged
// cells is one box with its text once, in its first cell (and again at the
// top of a page it runs on to); a check cell is a box as large as on
// screen in the middle of its cell, ticked or not as on screen.
class SpreadPrinter
{
public:
    SpreadPrinter() = default;
    virtual ~SpreadPrinter() = default;

    void Init(const QString &appTitle) { m_title = appTitle; m_initialised = true; }
    bool isInitialised() const { return m_initialised; }
    QString appTitle() const { return m_title; }

    // Prints the grid on the shop's A4 printer (PrinterTarget), or, when the
    // workstation has none, into a PDF file in <program folder>/RPT which is
    // then opened. orientation: 1 portrait, 2 landscape (anything else is
    // portrait). The four margins are in inches, in the order left, right,
    // top, bottom. printedRows, when not negative, keeps the grid's rows from
    // that one on (0-based) off the paper (an entry grid's blank entry row).
    // The print job and the PDF are named after the title. True when the
    // pages went out.
    virtual bool PrintSpread(QTableView *grid, const QString &formName, const QString &title,
                             const QString &shopLine, const QString &subTitle, int orientation,
                             double m1, double m2, double m3, double m4, int printedRows = -1);

    // The PDF written by the last PrintSpread, when there was no printer.
    QString lastOutputFile() const { return m_lastOutputFile; }

    // The page margins PrintSpread uses for m1..m4 (inches), kept within
    // sensible bounds: none negative, none beyond a third of the page.
    static QMarginsF marginsFor(double m1, double m2, double m3, double m4, int orientation);

    // Draws the pages of a printed grid on a target; returns the number of
    // pages. PrintSpread uses it on the printer, tests on a recorder.
    static int LayoutSpread(PrintTarget &target, const QTableView *grid, const QString &title,
                            const QString &shopLine, const QString &subTitle, int printedRows = -1);

private:
    QString m_title;
    bool m_initialised = false;
    QString m_lastOutputFile;
};

// Creates the print component. A factory set by a test can refuse (return
// nullptr) to stand for a component that cannot be created.
std::unique_ptr<SpreadPrinter> CreateSpreadPrinter();
void SetSpreadPrinterFactory(std::function<std::unique_ptr<SpreadPrinter>()> factory);

// The program's print component, made at start-up (InitApp); null when it
// could not be created.
inline std::unique_ptr<SpreadPrinter> g_oPrint;
