/*
 * Holds the first failure of a write unit and reports it later. Every setter returns at once when
 * a failure is already held, so the earliest cause wins. show() reports that failure by its kind
 * and then marks it Reported. Because Reported also counts as failed, later setters and a second
 * show() tell nothing.
 */
#include "records/UnitFailure.h"

#include "records/modAdoDB.h"
#include "records/Connections.h"

void UnitFailure::setQuery(const QString &sql, const QSqlError &error)
{
    if (failed())
        return;
    m_kind = Kind::Query;
    m_sql = sql;
    m_sqlError = error;
}

void UnitFailure::setError(const ErrInfo &error)
{
    if (failed())
        return;
    m_kind = Kind::Error;
    m_error = error;
}

void UnitFailure::setWarning(const QString &text)
{
    if (failed())
        return;
    m_kind = Kind::Warning;
    m_text = text;
}

void UnitFailure::setReported()
{
    if (failed())
        return;
    m_kind = Kind::Reported;
}

void UnitFailure::show(const QString &errorPrompt)
{
    const Kind kind = m_kind;
    // Shown once: a second call has nothing left to tell.
    m_kind = Kind::Reported;
    switch (kind) {
    case Kind::Query:
        ShowQueryError(g_cnMain, m_sqlError, m_sql);
        break;
    case Kind::Error:
        MsgError(errorPrompt, m_error);
        break;
    case Kind::Warning:
        MsgWarn(m_text);
        break;
    case Kind::None:
    case Kind::Reported:
        break;
    }
}
