#pragma once

#include "records/Money.h"
#include "reports/data/ReportQuery.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// Binds value (made bindable as the records bind theirs) to the 1-based
// placeholder at; false when the engine refused it.
bool BindEngineValue(sqlite3_stmt *stmt, int at, const QVariant &value);

// A report's SELECT on the main database, its values read by type. On
// SQLite it is stepped on the engine's own statement: a large report reads
// hundreds of thousands of values, and a QVariant made for each cost more
// than the engine's step. On a database server it reads through Qt's
// driver, each row's values made alike to what SQLite gives: integers
// (comparisons 0 or 1, whole sums) as 64-bit integers, fractional numbers
// as doubles, texts as texts. Every value is bound. A query that cannot be
// prepared or stepped shows the box that OpenAdoRecordset shows, once.
class EngineQuery
{
public:
    EngineQuery(const QSqlDatabase &cn, const ReportQuery &query);
    ~EngineQuery();
    EngineQuery(const EngineQuery &) = delete;
    EngineQuery &operator=(const EngineQuery &) = delete;

    // Prepared and bound; false when the box has been shown.
    bool ok() const { return (m_stmt != nullptr || m_query != nullptr) && !m_failed; }
    // The next row; false at the end and on a failure (then failed()).
    bool next();
    bool failed() const { return m_failed; }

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
    // Money as Money reads what the database holds.
    Money money(int col) const { return Money::fromVariant(value(col)); }

private:
    void fail();
    void failServer();
    bool nextServerRow();

    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    using Texts = std::unordered_map<std::string, QString, BytesHash, std::equal_to<>>;
    Texts m_texts;
    // Per column, the text it read last (entries stay put when the map grows).
    const Texts::value_type *m_last[8] = {};

    QSqlDatabase m_cn;
    QString m_sql;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    // The other engines: the query, the row read last, and each column's
    // UTF-8 bytes once asked for (kept until the next row).
    std::unique_ptr<QSqlQuery> m_query;
    QList<bool> m_numeric;      // per column: the server's exact decimal type
    QList<QVariant> m_row;
    mutable QList<QByteArray> m_utf8;
    mutable QList<bool> m_utf8Made;
    bool m_failed = false;
};
