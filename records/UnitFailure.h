#pragma once

#include "platform/MsgBoxRouting.h"

#include <QSqlError>
#include <QString>

// What went wrong inside a write unit, kept so that it is told to the user
// only after the unit has rolled back: no box is ever shown while our own
// unit holds the write lock.
class UnitFailure
{
public:
    // A query could not be opened: shown as the recordset routine shows it.
    void setQuery(const QString &sql, const QSqlError &error);
    // An error of the operation: shown with the operation's error prompt.
    void setError(const ErrInfo &error);
    // A warning of its own text.
    void setWarning(const QString &text);
    // Someone (a posting owner) has already told the user.
    void setReported();

    bool failed() const { return m_kind != Kind::None; }

    // Tells the user, once; errorPrompt is the operation's MsgError text.
    void show(const QString &errorPrompt);

private:
    enum class Kind { None, Query, Error, Warning, Reported };
    Kind m_kind = Kind::None;
    QString m_sql;
    QSqlError m_sqlError;
    ErrInfo m_error;
    QString m_text;
};
