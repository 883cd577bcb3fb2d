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
//
// A unit of an action from a grid row writes a line only while it is what
// the row shows: the row's line reaches the unit through the scope the
// screen kit opens around the action (ShownLineScope, ShownLine.h), which
// requireLine, lineChanged and lineWritten find on this thread's stack.

#include "platform/RuntimeErrors.h"
#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class RowReader;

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
    // under the same lock, unless the caller has compared them in its own
    // read of the line under this unit's lock (figuresHeld, from
    // ShownLine::figuresHeldBy on the row it read): the line is read once.
    bool requireLine(const QString &table, const QString &key, int code, bool found, int party, int product,
                     std::optional<bool> figuresHeld = std::nullopt);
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
