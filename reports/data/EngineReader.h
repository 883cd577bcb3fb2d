#pragma once

#include "records/Money.h"
#include "reports/data/ReportQuery.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A read-only statement stepped on the engine's own handle of a connection,
// for reports that read hundreds of thousands of rows: values are read as
// what they are (whole numbers, numbers, UTF-8 texts, money through Money)
// instead of one QVariant each. Parameters are bound like every other
// statement's. A statement that cannot be run is shown as OpenAdoRecordset
// shows it. On a connection that is not the engine's, it reads through
// Qt's query instead.
class EngineReader
{
public:
    explicit EngineReader(const QSqlDatabase &cn);
    ~EngineReader();
    EngineReader(const EngineReader &) = delete;
    EngineReader &operator=(const EngineReader &) = delete;

    // False when the statement could not be prepared or bound (shown).
    bool open(const ReportQuery &query);
    // Moves to the next row; false at the end or on an error (shown, and
    // failed() is then true).
    bool next();
    bool failed() const { return m_failed; }

    qint64 whole(int col) const;
    double number(int col) const;
    // The text's UTF-8 bytes (empty for Null), valid until the next step.
    QByteArrayView text(int col) const;
    bool isNull(int col) const;
    Money money(int col) const;

    // The engine's handle of a connection; null when it is not SQLite's.
    static sqlite3 *handleOf(const QSqlDatabase &cn);
    // Binds one value as the records bind it (texts through BindableValue);
    // the engine's result code.
    static int bindValue(sqlite3_stmt *stmt, int at, const QVariant &value);

private:
    void fail();
    QVariant valueOf(int col) const;

    QSqlDatabase m_cn;
    QString m_sql;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    std::unique_ptr<QSqlQuery> m_query;     // when not on the engine
    mutable QList<QByteArray> m_texts;      // the row's texts read through Qt
    bool m_failed = false;
};
