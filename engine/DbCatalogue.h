#pragma once

// What the schema upgrade asks of the database's own catalogue, on either
// engine: whether a table, index or relation is there, a table's stored
// definition and what hangs on it, the numbering of AUTOINCREMENT tables,
// and the switch of SQLite's relation checks that a table rebuild needs.
// Names compare without letter case, as the engines' own name look-up.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DbEngine {

bool tableExists(const QSqlDatabase &cn, const QString &table);
bool indexExists(const QSqlDatabase &cn, const QString &index);

// Whether table.field already refers to foreignTable.
bool hasRelation(const QSqlDatabase &cn, const QString &table, const QString &field, const QString &foreignTable);

// The following are SQLite's, for rebuilding a table (it cannot add a
// relation to an existing one). Each is false with the engine's error.

// The stored name and CREATE statement of a table; found is false when
// there is no such table.
bool tableDefinition(const QSqlDatabase &cn, const QString &table, bool &found, QString &storedName,
                     QString &createSql, QSqlError &error);
// The CREATE statements of the indexes and triggers of a table (what
// dropping it takes with it), in a stable order.
bool dependentDefinitions(const QSqlDatabase &cn, const QString &storedName, QStringList &statements,
                          QSqlError &error);
// The highest number an AUTOINCREMENT table ever gave (null when it gave
// none), and setting it again after a rebuild (never lowering it).
bool lastAutoNumber(const QSqlDatabase &cn, const QString &storedName, QVariant &number, QSqlError &error);
bool keepAutoNumber(const QSqlDatabase &cn, const QString &storedName, const QVariant &number, QSqlError &error);
// The rows of table whose reference to foreignTable has no row there.
bool refusedReferences(const QSqlDatabase &cn, const QString &storedName, const QString &foreignTable, int &count,
                       QSqlError &error);

// Turns SQLite's relation checks off for the connection while it lives and
// on again however the work ends; nothing on the server, which adds a
// relation to a table as it stands. The switch cannot change inside a
// transaction, so it wraps one.
class RelationChecksOff
{
public:
    explicit RelationChecksOff(const QSqlDatabase &cn);
    ~RelationChecksOff();
    RelationChecksOff(const RelationChecksOff &) = delete;
    RelationChecksOff &operator=(const RelationChecksOff &) = delete;

private:
    QSqlDatabase m_cn;
    bool m_switched = false;
};

}
