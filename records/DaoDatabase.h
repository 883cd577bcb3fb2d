#pragma once

// The data-definition handle of the schema upgrade: a second connection to
// the main database on which tables, columns, indexes and relations are
// added. Definitions are given in SQLite's form and reach a server
// database in its own (DbEngine::ddl).

#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DaoDatabase
{
public:
    DaoDatabase() = default;
    ~DaoDatabase();
    DaoDatabase(const DaoDatabase &) = delete;
    DaoDatabase &operator=(const DaoDatabase &) = delete;

    // Opens the file through the connection routine, which checks the
    // password and tells the user when it cannot open.
    bool open(const QString &file, const QString &password);
    void close();
    bool isOpen() const;
    QSqlDatabase connection() const { return m_cn; }

    // Runs one statement with its values.
    bool execute(const QString &sql, const QVariantList &params = {}, ErrInfo *err = nullptr);

    bool tableExists(const QString &table) const;
    // Column names in table order; empty when the table does not exist.
    QStringList fieldNames(const QString &table) const;
    // Letter case does not count, as in the engine's own name look-up.
    bool hasField(const QString &table, const QString &field) const;
    bool indexExists(const QString &index) const;

    enum class RelationResult { Created, AlreadyExists, RefusedByRows, Failed };

    // Makes table.field refer to foreignTable.foreignField (enforced, no
    // cascades). SQLite cannot add a relation to an existing table, so the
    // table is rebuilt in one transaction with its rows, indexes, triggers
    // and numbering kept. Rows that break the new relation refuse it and
    // leave the table as it was.
    RelationResult createRelation(const QString &name, const QString &table, const QString &field,
                                  const QString &foreignTable, const QString &foreignField,
                                  ErrInfo *err = nullptr);

    // Set by the upgrade when something it adds (a table, a column, a
    // built-in row) could not be made, so the version is not moved on.
    void noteDefinitionFailed() { m_definitionFailed = true; }
    bool definitionFailed() const { return m_definitionFailed; }
    void clearDefinitionFailed() { m_definitionFailed = false; }

    static QString quoteName(const QString &name);

private:
    // The two ways of adding a relation, inside the unit createRelation
    // holds; Created leaves the unit for it to commit.
    RelationResult rebuildWithRelation(const QString &name, const QString &table, const QString &field,
                                       const QString &foreignTable, const QString &foreignField,
                                       ErrInfo &err);
    bool hasRelation(const QString &table, const QString &field, const QString &foreignTable) const;
    RelationResult addRelationOnServer(const QString &name, const QString &table, const QString &field,
                                       const QString &foreignTable, const QString &foreignField, ErrInfo &err);

    QSqlDatabase m_cn;
    bool m_definitionFailed = false;
};
