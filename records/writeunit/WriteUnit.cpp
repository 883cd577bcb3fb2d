#include "records/writeunit/WriteUnit.h"

#include "platform/MsgBoxRouting.h"
#include "records/writeunit/FailedReads.h"
#include "records/writeunit/ShownLine.h"
#include "records/RecordText.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordBasics.h"

#include <QHash>

using namespace Qt::StringLiterals;

WriteUnit::WriteUnit(const QSqlDatabase &cn, QString errorPrompt)
    : m_cn(cn), m_transaction(cn), m_prompt(std::move(errorPrompt))
{
    // A unit joined to one that has failed - or could not even begin -
    // runs nothing and tells nothing: the outer unit tells it.
    if (m_transaction.joinedDoomed())
        failReported();
    else if (!m_transaction.begun())
        fail(m_transaction.error());
    else
        m_transaction.keepReadFailures();
}

void WriteUnit::failQuery(const QSqlError &error)
{
    fail(ReadQueryError(m_cn, error));
}

void WriteUnit::fail(const ErrInfo &error)
{
    if (!ok())
        return;
    m_kind = Kind::Error;
    m_error = error;
}

void WriteUnit::warn(const QString &text)
{
    if (!ok())
        return;
    m_kind = Kind::Warning;
    m_text = text;
}

void WriteUnit::inform(const QString &text)
{
    if (!ok())
        return;
    m_kind = Kind::Information;
    m_text = text;
}

void WriteUnit::failReported()
{
    if (ok())
        m_kind = Kind::Reported;
}

bool WriteUnit::checkTexts(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (!ok())
        return false;
    if (const auto refusal = RecordText::Refusal(table, columns, values)) {
        fail(*refusal);
        return false;
    }
    return true;
}

bool WriteUnit::requireReferences(const QStringList &columns, const QVariantList &values)
{
    struct Referred {
        QString table;
        QString key;
    };
    static const QHash<QString, Referred> kReferred = {
        {u"고객코드"_s, {u"고객"_s, u"고객코드"_s}},
        {u"상품코드"_s, {u"상품"_s, u"상품코드"_s}},
        {u"담당자"_s, {u"직원"_s, u"직원코드"_s}},
        {u"카드코드"_s, {u"신용카드"_s, u"카드코드"_s}},
        {u"판매구분"_s, {u"매출구분"_s, u"구분코드"_s}},
    };
    const qsizetype n = qMin(columns.size(), values.size());
    for (qsizetype i = 0; i < n && ok(); ++i) {
        const auto referred = kReferred.constFind(columns.at(i));
        if (referred == kReferred.constEnd())
            continue;
        bool whole = false;
        const int code = values.at(i).toInt(&whole);
        if (!whole)
            continue;   // the conversion of the value tells what is wrong with it
        // Table and key are the program's own constants.
        QVariant value;
        bool found = false;
        ErrInfo err;
        if (!RecordIO::QuietScalar(m_cn, u"SELECT "_s + referred->key + u" FROM "_s + referred->table + u" WHERE "_s
                                             + referred->key + u" = ?"_s,
                                   {code}, value, found, err))
            fail(err);
        else if (!found)
            warn(RecordIO::NotFoundText(referred->key, code));
    }
    return ok();
}

bool WriteUnit::requireLine(const QString &table, const QString &key, int code, bool found, int party, int product,
                            std::optional<bool> figuresHeld)
{
    if (!ok())
        return false;
    ShownLineScope *scope = ShownLineScope::find(table, code);
    if (!found) {
        if (scope)
            scope->markChanged(true);
        warn(RecordIO::NotFoundText(key, code));
        return false;
    }
    if (!scope)
        return true;
    const ShownLine &shown = *scope->m_line;
    bool hold = party == shown.party && (!shown.product || product == *shown.product);
    // The figures the action takes from the row, under the same lock: as
    // the caller's read compared them, or read here.
    if (hold && !shown.figures.isEmpty() && figuresHeld) {
        hold = *figuresHeld;
    } else if (hold && !shown.figures.isEmpty()) {
        bool again = false;
        // Table, key and columns are the program's own constants.
        if (!readRow(u"SELECT "_s + shown.figureColumns().mid(2) + u" FROM "_s + table + u" WHERE "_s + key + u" = ?"_s,
                     code, again, [&](RowReader &row) { hold = shown.figuresHeldBy(row); }))
            return false;
        if (!again) {
            scope->markChanged(true);
            warn(RecordIO::NotFoundText(key, code));
            return false;
        }
    }
    if (!hold) {
        lineChanged(table, code);
        return false;
    }
    return true;
}

bool WriteUnit::requireLine(const QString &table, const QString &key, int code)
{
    int party = 0;
    int product = 0;
    bool found = false;
    // Table and key are the program's own constants.
    if (!readRow(u"SELECT 고객코드, 상품코드 FROM "_s + table + u" WHERE "_s + key + u" = ?"_s, code, found,
                 [&party, &product](RowReader &row) {
                     party = row.integer(u"고객코드"_s);
                     product = row.integer(u"상품코드"_s);
                 }))
        return false;
    return requireLine(table, key, code, found, party, product);
}

void WriteUnit::lineChanged(const QString &table, int code)
{
    if (!ok())
        return;
    if (ShownLineScope *scope = ShownLineScope::find(table, code))
        scope->markChanged(false);
    warn(ShownLineScope::ChangedText());
}

void WriteUnit::lineWritten(const QString &table, int code, const QString &column, const QVariant &value)
{
    // Every scope of the line: the row shows what the action wrote.
    for (ShownLineScope *scope = ShownLineScope::innermost(); scope; scope = scope->outer()) {
        if (scope->m_line && scope->m_line->code == code && scope->m_line->table == table)
            scope->m_line->written(column, value);
    }
}

bool WriteUnit::run(const QString &sql, const QVariantList &params, int *rowsAffected, QVariant *insertId)
{
    if (!ok())
        return false;
    if (const auto refusal = RecordText::CharacterRefusal(params)) {
        fail(*refusal);
        return false;
    }
    ErrInfo err;
    ExecOutcome outcome;
    outcome.wantKey = insertId != nullptr;
    if (!ExecPrepared(m_cn, sql, params, &err, &outcome)) {
        fail(err);
        return false;
    }
    if (rowsAffected)
        *rowsAffected = outcome.rowsAffected;
    if (insertId)
        *insertId = outcome.insertId;
    return true;
}

bool WriteUnit::changeOne(const QString &sql, const QVariantList &params, const std::function<void()> &noRow)
{
    int changed = 0;
    if (!run(sql, params, &changed))
        return false;
    if (changed != 1) {
        noRow();
        return false;
    }
    return true;
}

bool WriteUnit::readRow(const QString &sql, int code, bool &found, const std::function<void(RowReader &)> &read)
{
    return readRow(sql, QVariantList{code}, found, read);
}

bool WriteUnit::readRow(const QString &sql, const QVariantList &params, bool &found,
                        const std::function<void(RowReader &)> &read)
{
    found = false;
    int rows = 0;
    const bool ok = readRows(sql, params, [&](RowReader &reader) {
        if (rows++ == 0)
            read(reader);
    });
    found = rows > 0;
    return ok;
}

bool WriteUnit::readRows(const QString &sql, const QVariantList &params, const std::function<void(RowReader &)> &read)
{
    if (!ok())
        return false;
    AdoRecordset rs(m_cn);
    if (!rs.open(sql, params, adOpenForwardOnly)) {
        // Told as the unit's failure, in its words.
        fail(ReadQueryError(m_cn, rs.lastError()));
        FailedReads::note();
        return false;
    }
    // A step that failed has failed the unit (FailedReads); a row that could
    // not be read fails it here.
    const bool whole = ReadAdoRows(rs, [&](const AdoRecordset &row) {
        RowReader reader(row);
        read(reader);
        if (!reader.ok())
            fail(reader.error());
        return reader.ok();
    });
    rs.close();
    return whole;
}

void WriteUnit::takeFailedRead()
{
    // A unit that joined one already doomed by the read has nothing of its
    // own to tell: the unit the read failed in tells it.
    if (!m_reads.any() || m_transaction.joinedDoomed())
        return;
    const std::optional<ErrInfo> read = DbTransaction::takeReadFailure(m_cn);
    if (m_kind != Kind::None)
        return;   // the unit failed before the read did; that is told
    if (read) {
        m_kind = Kind::Error;
        m_error = *read;
    } else {
        m_kind = Kind::Reported;   // told where it failed
    }
}

bool WriteUnit::finish()
{
    takeFailedRead();
    if (ok()) {
        if (m_transaction.commit())
            return true;
        // A commit that failed is an error of the operation; an outer unit
        // doomed by an inner one has been told by the inner one.
        const ErrInfo err = m_transaction.error();
        if (err.number != 0 || !err.description.isEmpty())
            fail(err);
        else
            failReported();
    } else {
        m_transaction.rollback();
    }
    const Kind kind = m_kind;
    m_kind = Kind::Reported;   // told once
    // The unit saved the user's work: its failure says the work was not
    // saved.
    const SavingWork saving;
    switch (kind) {
    case Kind::Error:
        TellDbError(m_prompt, m_error);
        break;
    case Kind::Warning:
        MsgWarn(m_text);
        break;
    case Kind::Information:
        MsgInfo(m_text);
        break;
    case Kind::None:
    case Kind::Reported:
        break;
    }
    return false;
}
