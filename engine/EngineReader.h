#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class QSqlQuery;
class ServerRows;
struct sqlite3;
struct sqlite3_stmt;

// A SELECT read by type, for reads of hundreds of thousands of values. On
// SQLite it is stepped on the engine's own statement: a QVariant made for
// each value costs more than the engine's step. On the PostgreSQL server it
// is read through the server's client library on the connection's own
// session (ServerRows), each value made alike to what SQLite gives:
// integers (comparisons 0 or 1, whole sums) as 64-bit integers, fractional
// numbers as doubles, texts as texts. Every value is bound (BindableValue).
// The first failure (a statement that cannot be prepared or stepped, a
// connection that is not open) is handed to the failure routine given,
// once, as Qt's driver reports it; its error is the invalid one for a
// connection that is not open.
class EngineReader
{
public:
    using Failure = std::function<void(const QSqlError &error)>;
    // On a server: straight from the server's client library, or through
    // Qt's driver (a QVariant per value; what the other route is held
    // against, and the route of a driver whose session is not libpq's).
    enum class Route { Direct, ThroughDriver };

    // Asked when the statement failed before its first row: true when it
    // may run once more (the caller opened the connection again).
    using RunAgain = std::function<bool(const QSqlError &error)>;

    EngineReader(const QSqlDatabase &cn, const QString &sql, const QVariantList &params, Failure onFailure = {},
                 Route route = Route::Direct, RunAgain runAgain = {});
    ~EngineReader();
    EngineReader(const EngineReader &) = delete;
    EngineReader &operator=(const EngineReader &) = delete;

    // Prepared and bound; false after a failure.
    bool ok() const { return (m_stmt != nullptr || m_query != nullptr || m_server != nullptr) && !m_failed; }
    // The next row; false at the end and on a failure (then failed()).
    bool next();
    bool failed() const { return m_failed; }

    // The columns of the statement's rows.
    int columnCount() const;
    // What a value holds, as SQLite keeps it.
    enum class Kind { Null, Integer, Real, Text };
    Kind kind(int col) const;
    bool isNull(int col) const;
    bool isInteger(int col) const;
    qint64 integer(int col) const;
    double real(int col) const;
    // The value's UTF-8 bytes (empty for Null), valid until the next step.
    QByteArrayView bytes(int col) const;
    // Null reads as an empty text.
    QString text(int col) const;
    // The same, one shared copy for every equal text this query reads: a
    // report repeats its names and dates on row after row.
    QString sharedText(int col);
    // The value as the Qt driver gives it: qlonglong, double or QString,
    // and a null QString variant for Null.
    QVariant value(int col) const;

private:
    // Prepares, binds and (on a server) runs the statement: nothing when it
    // did, else the error (the invalid one for a connection not open).
    std::optional<QSqlError> start(const QString &sql, const QVariantList &params, Route route);
    void fail(const QSqlError &error);
    void failSqlite();
    void failServer();
    bool nextServerRow();
    // A server value's text (a number's in the form the driver's value
    // gives it), made once per row.
    QByteArrayView serverBytes(int col) const;

    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    using Texts = std::unordered_map<std::string, QString, BytesHash, std::equal_to<>>;
    Texts m_texts;
    // Per column, the text it read last (entries stay put when the map grows).
    const Texts::value_type *m_last[8] = {};

    QSqlDatabase m_cn;
    Failure m_onFailure;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    // The server's rows through its client library.
    std::unique_ptr<ServerRows> m_server;
    // The server through Qt's driver: the query and the row read last.
    std::unique_ptr<QSqlQuery> m_query;
    QList<bool> m_numeric;      // per column: the server's exact decimal type
    QList<QVariant> m_row;
    // On the server, each column's UTF-8 bytes once asked for, and the row
    // they were made for.
    mutable QList<QByteArray> m_utf8;
    mutable QList<qint64> m_utf8Row;
    qint64 m_rowNumber = 0;
    bool m_failed = false;
};
