#pragma once

// The line a row of an entry grid shows, and the scope in which an action
// from that row runs: all the screen kit needs of the write unit's rule
// that a row older than its line writes nothing.
//
// The hand-over: the screen kit names the line and opens a ShownLineScope
// around the action (a cell edit, a delete, a dialog opened from the row);
// the scope puts itself on a stack of the scopes open on this thread,
// innermost first, and takes itself off when it closes. Nothing between
// the row and the records passes the line along: every write unit the
// action begins (WriteUnit::requireLine, lineChanged, lineWritten) finds
// the scope of the line it touches on that stack (find, innermost), checks
// the line under its lock against it, and marks it changed or gone there,
// where the screen kit reads it after the action.

#include "records/ColumnKind.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class RowReader;

// A figure of a stored line as a row shows it: the column, the kind of
// value it holds, and the value the row shows (a number for a numeric
// column, the text for a text column).
struct ShownFigure {
    QString column;
    ColumnKind kind = ColumnKind::Text;
    QVariant value;
};

// What a row of an entry grid shows of its stored line: the line (its
// table, key column and code), its party (고객코드) and, when the action is
// built on it, its product (상품코드) and the figures it takes from the row
// (quantity, unit price, discount, and whatever else the action reads
// there).
struct ShownLine {
    QString table;
    QString key;
    int code = 0;
    int party = 0;
    std::optional<int> product;
    QList<ShownFigure> figures;

    // An action that takes only the party from the row.
    void partyOnly();
    // The row showed text in column before it was typed over: the value
    // the action found there (the cell's number, 0 for an empty one).
    void showedText(const QString &column, const QString &text);
    // The figure of column is value from now on (one added when the line
    // had none of that column).
    void setFigure(const QString &column, ColumnKind kind, const QVariant &value);

    // For the reads that check the line: the columns of its figures as a
    // select list (", 수량, 단가"), and whether the stored row, as read,
    // holds every figure (each is read, so that a row that cannot be read
    // fails the read).
    QString figureColumns() const;
    bool figuresHeldBy(RowReader &row) const;
    // The action wrote value into column of the line: the row shows it now
    // (its party, product or figure).
    void written(const QString &column, const QVariant &value);
};

// The line a user's action on a grid row acts on, for as long as the action
// runs (its questions and dialogs included). Every write unit of the action
// that touches that line checks under its lock that the line is still what
// the row shows (WriteUnit::requireLine): a row older than its line - the
// line given to another party or product at another workstation, its
// quantity, unit price or discount changed there, or the line deleted there
// - writes nothing. The scope then knows it, so that the row can be shown
// as the line is stored now, or go.
//
// A scope opened while another is open covers a further line of the same
// action (a follow-up that writes the order's next lines), or the same line
// with more figures taken from the row: its line is checked the same way,
// and a change found there is known to every scope around it too.
class ShownLineScope
{
public:
    // Opens the scope on this thread's stack (see the hand-over above).
    explicit ShownLineScope(std::optional<ShownLine> line);
    ~ShownLineScope();
    ShownLineScope(const ShownLineScope &) = delete;
    ShownLineScope &operator=(const ShownLineScope &) = delete;

    // Reads the line before the action asks or opens anything: false when
    // it is no longer what the row shows (told once, as a unit would) or
    // could not be read (told by the read). True without a line.
    bool check();
    // What the user is told when the line has changed.
    static QString ChangedText();
    // The line the scope covers, as the row shows it now.
    const std::optional<ShownLine> &line() const { return m_line; }
    // A unit of the action found this scope's line changed, or gone.
    bool changed() const { return m_changed; }
    bool gone() const { return m_gone; }

    // Every line of the action found changed or gone, this scope's and
    // those of the scopes opened inside it, in the order found.
    struct ChangedLine {
        QString table;
        int code = 0;
        bool gone = false;
    };
    const QList<ChangedLine> &changedLines() const { return m_changedLines; }

    // What the row of the innermost scope of that line shows of it; none
    // when no action from a row is running on it.
    static std::optional<ShownLine> shownNow(const QString &table, int code);

private:
    // The write unit's side of the hand-over.
    friend class WriteUnit;
    // The innermost scope open on this thread; outer() is the one around it.
    static ShownLineScope *innermost();
    ShownLineScope *outer() const { return m_outer; }
    // The innermost scope of that line; none when no action runs on it.
    static ShownLineScope *find(const QString &table, int code);
    // A unit found the line changed, or gone: this scope and every scope
    // around it know it.
    void markChanged(bool gone);

    std::optional<ShownLine> m_line;
    ShownLineScope *m_outer = nullptr;
    bool m_changed = false;
    bool m_gone = false;
    QList<ChangedLine> m_changedLines;
};
