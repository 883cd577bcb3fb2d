#include "engine/DbCatalogue.h"

#include "engine/DbEngine.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace DbEngine {

namespace {

// On the server, every table or index name is read and compared without case, and a failed read
// counts as absent. On SQLite, a failed query also gives false.
bool objectExists(const QSqlDatabase &cn, const QString &type, const QString &name)
{
    if (isServer(cn)) {
        QStringList names;
        const bool read = type == u"index"_s ? indexNames(cn, names, nullptr) : tableNames(cn, names, nullptr, false);
        return read && names.contains(name, Qt::CaseInsensitive);
    }
    QSqlQuery q(cn);
    q.prepare(u"SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"_s);
    q.addBindValue(type);
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// Copies the query's error for the caller and returns false, so each helper can end with return
// failed(q, error).
bool failed(const QSqlQuery &q, QSqlError &error)
{
    error = q.lastError();
    return false;
}

}

bool tableExists(const QSqlDatabase &cn, const QString &table)
{
    return objectExists(cn, u"table"_s, table);
}

bool indexExists(const QSqlDatabase &cn, const QString &index)
{
    return objectExists(cn, u"index"_s, index);
}

bool hasRelation(const QSqlDatabase &cn, const QString &table, const QString &field, const QString &foreignTable)
{
    QSqlQuery q(cn);
    if (isServer(cn)) {
        q.prepare(u"SELECT COUNT(*) FROM pg_catalog.pg_constraint c "
                  u"JOIN pg_catalog.pg_class t ON t.oid = c.conrelid "
                  u"JOIN pg_catalog.pg_class f ON f.oid = c.confrelid "
                  u"JOIN pg_catalog.pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = ANY (c.conkey) "
                  u"WHERE c.contype = 'f' AND lower(t.relname) = lower(?) AND lower(f.relname) = lower(?) "
                  u"AND lower(a.attname) = lower(?)"_s);
        q.addBindValue(table);
        q.addBindValue(foreignTable);
        q.addBindValue(field);
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }
    q.prepare(u"SELECT \"table\", \"from\" FROM pragma_foreign_key_list(?)"_s);
    q.addBindValue(table);
    if (!q.exec())
        return false;
    while (q.next()) {
        if (q.value(0).toString().compare(foreignTable, Qt::CaseInsensitive) == 0
            && q.value(1).toString().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool tableDefinition(const QSqlDatabase &cn, const QString &table, bool &found, QString &storedName,
                     QString &createSql, QSqlError &error)
{
    // found is reset first, so a failed query leaves it false. storedName keeps the catalogue's
    // own spelling, which the helpers below expect.
    found = false;
    QSqlQuery q(cn);
    q.prepare(u"SELECT name, sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"_s);
    q.addBindValue(u"table"_s);
    q.addBindValue(table);
    if (!q.exec())
        return failed(q, error);
    if (q.next()) {
        found = true;
        storedName = q.value(0).toString();
        createSql = q.value(1).toString();
    }
    return true;
}

bool dependentDefinitions(const QSqlDatabase &cn, const QString &storedName, QStringList &statements,
                          QSqlError &error)
{
    // Automatic indexes have no sql and are left out. Ordering by type puts index statements
    // before trigger statements.
    statements.clear();
    QSqlQuery q(cn);
    q.prepare(u"SELECT sql FROM sqlite_master WHERE type IN (?, ?) AND tbl_name = ? "
              u"AND sql IS NOT NULL ORDER BY type, name"_s);
    q.addBindValue(u"index"_s);
    q.addBindValue(u"trigger"_s);
    q.addBindValue(storedName);
    if (!q.exec())
        return failed(q, error);
    while (q.next())
        statements << q.value(0).toString();
    return true;
}

bool lastAutoNumber(const QSqlDatabase &cn, const QString &storedName, QVariant &number, QSqlError &error)
{
    // The result is null when there is no sqlite_sequence or no row for the table. Both cases
    // still return true.
    number = QVariant();
    // The numbering table is there once some AUTOINCREMENT table exists.
    if (!tableExists(cn, u"sqlite_sequence"_s))
        return true;
    QSqlQuery q(cn);
    q.prepare(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_s);
    q.addBindValue(storedName);
    if (!q.exec())
        return failed(q, error);
    if (q.next())
        number = q.value(0);
    return true;
}

bool keepAutoNumber(const QSqlDatabase &cn, const QString &storedName, const QVariant &number, QSqlError &error)
{
    QSqlQuery q(cn);
    // The update only raises the number. A stored 40 stays when 37 is kept, while a stored 12
    // becomes 37. The insert adds a row only when the table has none.
    q.prepare(u"UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"_s);
    q.addBindValue(number);
    q.addBindValue(storedName);
    q.addBindValue(number);
    if (!q.exec())
        return failed(q, error);
    q.prepare(u"INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
              u"WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"_s);
    q.addBindValue(storedName);
    q.addBindValue(number);
    q.addBindValue(storedName);
    if (!q.exec())
        return failed(q, error);
    return true;
}

bool refusedReferences(const QSqlDatabase &cn, const QString &storedName, const QString &foreignTable, int &count,
                       QSqlError &error)
{
    QSqlQuery q(cn);
    q.prepare(u"SELECT COUNT(*) FROM pragma_foreign_key_check(?) WHERE parent = ? COLLATE NOCASE"_s);
    q.addBindValue(storedName);
    q.addBindValue(foreignTable);
    if (!q.exec() || !q.next())
        return failed(q, error);
    count = q.value(0).toInt();
    return true;
}

// Only SQLite switches. The destructor turns enforcement on again, whatever it was before.
RelationChecksOff::RelationChecksOff(const QSqlDatabase &cn)
    : m_cn(cn), m_switched(!isServer(cn))
{
    if (m_switched)
        QSqlQuery(m_cn).exec(u"PRAGMA foreign_keys = OFF"_s);
}

RelationChecksOff::~RelationChecksOff()
{
    if (m_switched)
        QSqlQuery(m_cn).exec(u"PRAGMA foreign_keys = ON"_s);
}

}
