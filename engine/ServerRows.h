#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

struct pg_conn;
struct pg_result;

// A SELECT read whole from the PostgreSQL server through its client
// library, on the session of a connection of Qt's driver (its encryption,
// its SET statements, its open transaction): the values come in the
// server's binary form and are read by type where they lie, with no text
// parsed and no QVariant made per value. The statement is parsed once and
// run at once with its values; the result is complete when the constructor
// returns, so nothing stays pending on the session whatever runs on it
// next, and the session is never closed here.
class ServerRows
{
public:
    // The session behind cn: an open connection of Qt's PostgreSQL driver,
    // else nullptr.
    static pg_conn *sessionOf(const QSqlDatabase &cn);
    // The statement with each "?" placeholder numbered as the server takes
    // them ($1, $2, ...), as Qt's driver numbers them: a "?" inside quotes
    // ('...', "...") is text and stays.
    static QString numberedPlaceholders(const QString &sql);

    ServerRows(pg_conn *session, const QString &sql, const QVariantList &params);
    ~ServerRows();
    ServerRows(const ServerRows &) = delete;
    ServerRows &operator=(const ServerRows &) = delete;

    // The failure as Qt's driver reports it (the server's message and its
    // SQLSTATE), so that it is told the same way; invalid when it ran.
    const QSqlError &error() const { return m_error; }
    bool next();
    int columnCount() const { return int(m_kinds.size()); }

    // One value of the current row, as SQLite would give it: whole numbers
    // (integers, booleans as 0 or 1, exact decimals without a fraction) as
    // 64-bit integers, others as doubles, texts as their UTF-8 bytes.
    struct Cell {
        enum Type { Null, Integer, Real, Text } type = Null;
        qint64 whole = 0;
        double real = 0;
        QByteArrayView text;
    };
    Cell cell(int col) const;

private:
    enum class Kind : quint8 { Bool, Int2, Int4, Int8, Float4, Float8, Numeric, Text };
    bool run(const QByteArray &sql, const QList<QByteArray> &values, const QList<bool> &nulls, bool binary);
    Cell numberFromText(Kind kind, QByteArrayView text) const;

    pg_conn *m_session;
    pg_result *m_result = nullptr;
    QSqlError m_error;
    bool m_binary = true;
    QList<Kind> m_kinds;
    int m_rows = 0;
    int m_row = -1;
};
