#pragma once

#include "records/Money.h"
#include "records/modAdoDB.h"

#include <QString>

// Reads the columns of the current row of a recordset into typed values.
// A text column that holds Null reads as the empty text (files of older
// releases, other tools and imports leave text columns Null). A number
// column that holds Null, or a value of the wrong kind, fails the whole
// read: the record classes never take a half-read row for a whole one.
class RowReader
{
public:
    explicit RowReader(const AdoRecordset &rs) : m_rs(rs) {}

    QString text(const QString &column);
    int integer(const QString &column);
    double real(const QString &column);
    Money money(const QString &column);
    bool boolean(const QString &column);

    bool ok() const { return m_ok; }
    // The error to report when ok() is false.
    ErrInfo error() const { return m_error; }

private:
    QVariant take(const QString &column);
    void fail(const ErrInfo &err);

    const AdoRecordset &m_rs;
    bool m_ok = true;
    ErrInfo m_error;
};
