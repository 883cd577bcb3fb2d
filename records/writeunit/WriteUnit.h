#pragma once

// One write unit of a record operation: the save or delete, every posting
// it causes and their failure, as one object. It begins at construction
// with the operation's prompt (the text of its error box), keeps the first
// failure, and ends with finish(): a commit when nothing failed, otherwise
// a rollback and then one box that tells what went wrong. Information boxes
// raised while it is open wait until the outermost unit has ended.
//
// A read that fails while the unit is open - its own, or one a record or a
// posting owner makes on its behalf - fails it (see FailedReads): the unit
// commits only when no read failed since it began, and tells the first
// read that failed as it tells a failed write, with its prompt.
//
// A unit begun while another is open on the same connection joins it (see
// DbTransaction): its own failure dooms the outer unit, which is then told
// as already reported. One failed action is told once: a unit that joins
// an outer unit already doomed runs nothing and tells nothing (the failure
// that doomed it has been told), so the rest of the action - further
// writes, postings, reads of the unit - neither runs nor adds a box.

#include "platform/MsgBoxRouting.h"
#include "records/ColumnKind.h"
#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"

#include <QSqlDatabase>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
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
    friend class WriteUnit;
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

class WriteUnit
{
public:
    WriteUnit(const QSqlDatabase &cn, QString errorPrompt);
    // A unit not finished rolls back, telling nobody.
    ~WriteUnit() = default;
    WriteUnit(const WriteUnit &) = delete;
    WriteUnit &operator=(const WriteUnit &) = delete;

    // True while nothing has failed, a read included.
    bool ok() const { return m_kind == Kind::None && !m_reads.any(); }

    // The first failure is kept; later ones are passed over.
    // A query could not be opened or read: told with the operation's
    // prompt, as the recordset routine words the error (ReadQueryError).
    void failQuery(const QSqlError &error);
    // An error of the operation: told with the operation's prompt.
    void fail(const ErrInfo &error);
    // A warning of its own text.
    void warn(const QString &text);
    // An information box of its own text (a refusal the user can mend).
    void inform(const QString &text);
    // Someone (a posting owner, an inner unit) has told the user already.
    void failReported();

    // Refuses a text that its column cannot store (a character no box can
    // show, or longer than the column; see RecordText): the unit fails
    // with the error naming the field. values[i] goes into columns[i].
    bool checkTexts(const QString &table, const QStringList &columns, const QVariantList &values);
    // The rows that the values of a write name as customer or supplier,
    // product, staff member, card company or sale category are there,
    // read under the unit's lock (another workstation may have deleted
    // one since it was picked); otherwise the unit keeps the not-found
    // warning of that record ("상품코드[n]에 해당하는 자료를 찾을 수
    // 없습니다."). Columns that name no such row are passed over.
    bool requireReferences(const QStringList &columns, const QVariantList &values);
    // The stored line code of table (key its key column), as this unit has
    // read it under its lock: found, with its party and product. A line
    // that is gone keeps the not-found warning ("매출코드[n]에 해당하는 자료를
    // 찾을 수 없습니다."); a line whose party, or product and figures where
    // the action takes them, are no longer what the row the user acts on
    // shows (ShownLineScope) keeps the warning that another workstation
    // changed it. Either way the scope learns it. The figures are read here,
    // under the same lock.
    bool requireLine(const QString &table, const QString &key, int code, bool found, int party, int product);
    // The same, reading the line's party and product itself.
    bool requireLine(const QString &table, const QString &key, int code);
    // The line is not what the row the user acts on shows, in a figure the
    // action is built on (see requireLine).
    void lineChanged(const QString &table, int code);
    // The unit has written a column of the line for the action: the row
    // shows that value now (its party, product or figure).
    static void lineWritten(const QString &table, int code, const QString &column, const QVariant &value);

    // Runs one statement, quietly; a failure is kept. A text that no
    // column may hold is refused before the engine sees it.
    bool run(const QString &sql, const QVariantList &params, int *rowsAffected = nullptr,
             QVariant *insertId = nullptr);
    // Runs a statement that must change exactly one row; when it changes
    // none, noRow records what went wrong.
    bool changeOne(const QString &sql, const QVariantList &params, const std::function<void()> &noRow);
    // Reads the row of code that sql selects; found is false when there is
    // none. A row that cannot be read is kept as a failure.
    bool readRow(const QString &sql, int code, bool &found, const std::function<void(RowReader &)> &read);
    bool readRow(const QString &sql, const QVariantList &params, bool &found,
                 const std::function<void(RowReader &)> &read);
    // Reads every row sql selects: read takes the values of each.
    bool readRows(const QString &sql, const QVariantList &params, const std::function<void(RowReader &)> &read);

    // Commits when nothing failed; otherwise rolls back and tells the
    // failure once. True when the unit's work has landed (or, joined, has
    // been handed to the outer unit).
    bool finish();

private:
    enum class Kind { None, Error, Warning, Information, Reported };

    // A read that failed since the unit began is its first failure.
    void takeFailedRead();

    QSqlDatabase m_cn;
    FailedReads m_reads;   // watches from before the unit begins
    DbTransaction m_transaction;
    QString m_prompt;
    Kind m_kind = Kind::None;
    ErrInfo m_error;
    QString m_text;
};
