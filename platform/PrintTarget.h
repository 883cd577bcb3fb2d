#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// One drawing operation of a printed page. Positions are in inches from the
// top-left corner of the page's printable area.
struct PrintOp {
    enum Kind { Text, Line, Box };

    Kind kind = Text;
    int page = 1;                  // 1-based, set by the target
    QRectF rect;                   // Text: box the text is set in; Box: the rectangle
    QPointF from, to;              // Line: end points
    QString text;
    QFont font;
    int alignment = 0;             // Qt::Alignment flags of a text (0: left, top)
    bool clip = false;             // a text is cut at its box
    double lineWidth = 1;          // pixels at 96 per inch
    QColor colour = Qt::black;
    QColor fill;                   // Box: background, none when invalid
};

// Where printed pages go: the printer, the on-screen preview, or a recorder
// in tests. The drawing state (current position, font, line width) lives on
// the target and stays from one call to the next, as it did on the drawing
// surfaces of old.
class PrintTarget
{
public:
    static constexpr double kPixelsPerInch = 96.0;
    static constexpr double kMmPerInch = 25.4;

    PrintTarget();
    virtual ~PrintTarget();

    // Size of the printable area of a page, in inches.
    virtual QSizeF pageSize() const = 0;
    // Starts a new page; later operations go on it.
    virtual void newPage() = 0;
    // Whether operations reach a printer (and so paper or a document file).
    virtual bool isPrinter() const { return false; }

    // Whether a target still exists (a preview window may be closed while a
    // layout still refers to it).
    static bool exists(const PrintTarget *target);

    // Draws one operation on the current page.
    void draw(PrintOp op);
    int currentPage() const { return m_page; }

    // Drawing state.
    QPointF printPos;              // inches
    QFont printFont;
    double printLineWidth = 1;     // pixels at 96 per inch

    // Back to the start of a layout: position (0, 0), the fixed-width print
    // font at 9 points, plain, thin lines.
    void resetState();

    // The fixed-width Korean font of printed text.
    static QFont textFont(double pointSize = 9, bool bold = false);
    // Width and height of a text in inches in the given font, as the screen
    // sets it.
    static double textWidth(const QString &text, const QFont &font);
    static double textHeight(const QFont &font);
    // A grid cell's text fitted into widthInches (FitCellText: "###" for a
    // figure, an ellipsis after any other text), measured as a printer sets
    // the font, not as the screen's hinting does.
    static QString fitCellText(const QString &text, const QFont &font, double widthInches, bool figure);
    // The font, font or smaller, in which a text fits widthInches whole
    // (WholeTextFont), measured as fitCellText measures.
    static QFont wholeTextFont(const QString &text, const QFont &font, double widthInches);
    // The width in inches a grid cell's text takes on paper, measured as
    // fitCellText measures it (the widest line of a text of several).
    static double cellTextWidth(const QString &text, const QFont &font);

    // The width in inches a text takes on this target: measured with the
    // metrics of the device that sets it (a printer's, the preview's
    // screen), so that what a layout places apart stands apart there. The
    // default is a printer's, for targets that stand for paper.
    virtual double measureText(const QString &text, const QFont &font) const;

    // Paints an operation with a painter whose device has the given dots
    // per inch; the preview and the printer share it.
    static void paint(QPainter &painter, const PrintOp &op, double dpiX, double dpiY);

protected:
    virtual void output(const PrintOp &op) = 0;
    void setCurrentPage(int page) { m_page = page; }

private:
    int m_page = 1;
};
