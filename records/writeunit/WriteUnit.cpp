#include "records/writeunit/WriteUnit.h"

#include "platform/MsgBoxRouting.h"
#include "records/Connections.h"
#include "records/writeunit/FailedReads.h"
#include "records/Money.h"
#include "records/RecordText.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordBasics.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The scope of the action now running (on this thread), innermost first.
thread_local ShownLineScope *t_shownLine = nullptr;

// A number the grid shows is the one it read (the engines may differ in the
// last bit of a REAL, the grid keeps fifteen digits).
bool sameNumber(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The number a cell's text spells (grouping commas allowed), 0 for an
// empty cell, as the grid reads it; a number as it is.
double numberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        text.remove(u',');
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && std::isfinite(number) ? number : 0;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value.toDouble();
}

// The value a figure of the kind takes from a value written or typed.
QVariant figureValue(ColumnKind kind, const QVariant &value)
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Amount:
        // What is bound for money is its whole ten-thousandths.
        return value.typeId() == QMetaType::QString ? numberOf(value) : Money::fromVariant(value).toDouble();
    case ColumnKind::Whole:
    case ColumnKind::Real:
    case ColumnKind::YesNo:
        break;
    }
    return numberOf(value);
}

// The columns of the line's figures, as a select list (", 수량, 단가").
QString figureColumns(const ShownLine &line)
{
    QString columns;
    for (const ShownFigure &figure : line.figures)
        columns += u", "_s + figure.column;
    return columns;
}

// Whether the stored row, as read, holds every figure the row shows. Every
// figure is read, so that a row that cannot be read fails the read.
bool figuresHold(const ShownLine &line, RowReader &row)
{
    bool hold = true;
    for (const ShownFigure &figure : line.figures) {
        bool same = true;
        switch (figure.kind) {
        case ColumnKind::Text:
            same = row.text(figure.column) == figure.value.toString();
            break;
        case ColumnKind::Whole:
            same = sameNumber(row.integer(figure.column), figure.value.toDouble());
            break;
        case ColumnKind::Real:
            same = sameNumber(row.real(figure.column), figure.value.toDouble());
            break;
        case ColumnKind::Amount:
            same = sameNumber(row.money(figure.column).toDouble(), figure.value.toDouble());
            break;
        case ColumnKind::YesNo:
            same = row.boolean(figure.column) == figure.value.toBool();
            break;
        }
        hold = hold && same;
    }
    return hold;
}

} // namespace

void ShownLine::partyOnly()
{
    product.reset();
    figures.clear();
}

void ShownLine::showedText(const QString &column, const QString &text)
{
    for (ShownFigure &figure : figures) {
        if (figure.column == column)
            figure.value = figureValue(figure.kind, text);
    }
}

void ShownLine::setFigure(const QString &column, ColumnKind kind, const QVariant &value)
{
    for (ShownFigure &figure : figures) {
        if (figure.column == column) {
            figure.kind = kind;
            figure.value = value;
            return;
        }
    }
    figures.append({column, kind, value});
}

ShownLineScope::ShownLineScope(std::optional<ShownLine> line)
    : m_line(std::move(line)), m_outer(t_shownLine)
{
    t_shownLine = this;
}

ShownLineScope::~ShownLineScope()
{
    t_shownLine = m_outer;
}

QString ShownLineScope::ChangedText()
{
    return u"다른 컴퓨터에서 이 줄을 바꾸었습니다. 지금 저장된 내용을 보여 줍니다."_s;
}

ShownLineScope *ShownLineScope::find(const QString &table, int code)
{
    for (ShownLineScope *scope = t_shownLine; scope; scope = scope->m_outer) {
        if (scope->m_line && scope->m_line->code == code && scope->m_line->table == table)
            return scope;
    }
    return nullptr;
}

std::optional<ShownLine> ShownLineScope::shownNow(const QString &table, int code)
{
    if (const ShownLineScope *scope = find(table, code))
        return scope->m_line;
    return std::nullopt;
}

void ShownLineScope::markChanged(bool gone)
{
    const QString table = m_line->table;
    const int code = m_line->code;
    for (ShownLineScope *scope = this; scope; scope = scope->m_outer) {
        // The scopes of the same line (one with more figures inside one
        // with fewer) learn it as their own.
        if (scope->m_line && scope->m_line->code == code && scope->m_line->table == table) {
            scope->m_changed = true;
            scope->m_gone = scope->m_gone || gone;
        }
        auto known = std::find_if(scope->m_changedLines.begin(), scope->m_changedLines.end(),
                                  [&](const ChangedLine &line) { return line.code == code && line.table == table; });
        if (known == scope->m_changedLines.end())
            scope->m_changedLines.append({table, code, gone});
        else
            known->gone = known->gone || gone;
    }
}

bool ShownLineScope::check()
{
    if (!m_line)
        return true;
    // Read as the writes read it; the questions and dialogs of the action
    // come after this, before any write unit takes the lock.
    const QString sql = u"SELECT 고객코드, 상품코드"_s + figureColumns(*m_line) + u" FROM "_s + m_line->table
                        + u" WHERE "_s + m_line->key + u" = ?"_s;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, {m_line->code}, adOpenForwardOnly, adLockReadOnly))
        return false;
    const bool found = !rs->eof();
    int party = 0;
    int product = 0;
    bool hold = true;
    RowReader row(*rs);
    if (found) {
        party = row.integer(u"고객코드"_s);
        product = row.integer(u"상품코드"_s);
        hold = figuresHold(*m_line, row);
    }
    CloseAdoObject(rs);
    if (!row.ok()) {
        MsgError(u"자료를 찾는 중 오류가 발생했습니다."_s, row.error());
        FailedReads::note();
        return false;
    }
    if (!found) {
        markChanged(true);
        MsgWarn(RecordIO::NotFoundText(m_line->key, m_line->code));
        return false;
    }
    if (party != m_line->party || (m_line->product && product != *m_line->product) || !hold) {
        markChanged(false);
        MsgWarn(ChangedText());
        return false;
    }
    return true;
}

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

bool WriteUnit::requireLine(const QString &table, const QString &key, int code, bool found, int party, int product)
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
    // The figures the action takes from the row, read under the same lock.
    if (hold && !shown.figures.isEmpty()) {
        bool again = false;
        // Table, key and columns are the program's own constants.
        if (!readRow(u"SELECT "_s + figureColumns(shown).mid(2) + u" FROM "_s + table + u" WHERE "_s + key + u" = ?"_s,
                     code, again, [&](RowReader &row) { hold = figuresHold(shown, row); }))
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
    for (ShownLineScope *scope = t_shownLine; scope; scope = scope->m_outer) {
        if (!scope->m_line || scope->m_line->code != code || scope->m_line->table != table)
            continue;
        ShownLine &line = *scope->m_line;
        if (column == u"고객코드"_s)
            line.party = value.toInt();
        else if (column == u"상품코드"_s && line.product)
            line.product = value.toInt();
        for (ShownFigure &figure : line.figures) {
            if (figure.column == column)
                figure.value = figureValue(figure.kind, value);
        }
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
    for (; !rs.eof(); rs.moveNext()) {
        RowReader reader(rs);
        read(reader);
        if (!reader.ok()) {
            fail(reader.error());
            rs.close();
            return false;
        }
    }
    // A step that failed has failed the unit (FailedReads).
    const bool whole = !rs.failed();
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
