#include "records/DaoDatabase.h"

#include "records/DbTransaction.h"
#include "records/modAdoDB.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kConnectionName = u"dbupgrade"_s;

// SQLite's code for a refused relation, kept so the user sees the engine's
// usual number for it.
constexpr long kForeignKeyRefused = 787;

ErrInfo ownError(const QString &text)
{
    return {1, text};
}

// Restores the relation checks of the connection whatever way the rebuild
// ends; the switch cannot change inside a transaction, so it wraps it.
class ForeignKeysOff
{
public:
    explicit ForeignKeysOff(const QSqlDatabase &cn)
        : m_cn(cn)
    {
        QSqlQuery(m_cn).exec(u"PRAGMA foreign_keys = OFF"_s);
    }
    ~ForeignKeysOff() { QSqlQuery(m_cn).exec(u"PRAGMA foreign_keys = ON"_s); }

private:
    QSqlDatabase m_cn;
};

// Letter case does not count, as in the engine's own name look-up.
bool schemaObjectExists(const QSqlDatabase &cn, const QString &type, const QString &name)
{
    if (DbEngine::isServer(cn)) {
        QStringList names;
        const bool read = type == u"index"_s ? DbEngine::indexNames(cn, names, nullptr)
                                             : DbEngine::tableNames(cn, names, nullptr, false);
        return read && names.contains(name, Qt::CaseInsensitive);
    }
    QSqlQuery q(cn);
    q.prepare(u"SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"_s);
    q.addBindValue(type);
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

}

DaoDatabase::~DaoDatabase()
{
    close();
}

bool DaoDatabase::open(const QString &file, const QString &password)
{
    close();
    // A network installation's database is on the server, whatever file the
    // settings name.
    const DbEngine::ServerAddress server = InstalledServer();
    if (server.isSet()) {
        m_cn = NewConnection(kConnectionName, DbEngine::Kind::Server);
        if (OpenServerConnection(m_cn, server, DbContent::MainDatabase))
            return true;
        close();
        return false;
    }
    m_cn = NewConnection(kConnectionName);
    if (OpenAdoConnection(m_cn, file, password, DbContent::MainDatabase))
        return true;
    close();
    return false;
}

void DaoDatabase::close()
{
    CloseAdoObject(m_cn);
}

bool DaoDatabase::isOpen() const
{
    return m_cn.isValid() && m_cn.isOpen();
}

bool DaoDatabase::execute(const QString &sql, const QVariantList &params, ErrInfo *err)
{
    // Definitions are written in SQLite's form; the server gets its own.
    const bool definition = sql.startsWith(u"CREATE "_s) || sql.startsWith(u"ALTER "_s);
    return ExecSql(m_cn, definition ? DbEngine::ddl(DbEngine::kindOf(m_cn), sql) : sql, params, err);
}

QString DaoDatabase::quoteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool DaoDatabase::tableExists(const QString &table) const
{
    return schemaObjectExists(m_cn, u"table"_s, table);
}

bool DaoDatabase::indexExists(const QString &index) const
{
    return schemaObjectExists(m_cn, u"index"_s, index);
}

QStringList DaoDatabase::fieldNames(const QString &table) const
{
    QStringList names;
    if (!tableExists(table))
        return names;
    if (DbEngine::isServer(m_cn))
        return DbEngine::columnNames(m_cn, table);
    QSqlQuery q(m_cn);
    q.prepare(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s);
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

bool DaoDatabase::hasField(const QString &table, const QString &field) const
{
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

bool DaoDatabase::hasRelation(const QString &table, const QString &field, const QString &foreignTable) const
{
    if (DbEngine::isServer(m_cn)) {
        QSqlQuery q(m_cn);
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
    QSqlQuery q(m_cn);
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

DaoDatabase::RelationResult DaoDatabase::createRelation(const QString &name, const QString &table,
                                                        const QString &field, const QString &foreignTable,
                                                        const QString &foreignField, ErrInfo *err)
{
    ErrInfo local;
    ErrInfo &e = err ? *err : local;
    e = {};
    if (!isOpen()) {
        e = NotDeclaredError();
        return RelationResult::Failed;
    }
    if (!hasField(table, field)) {
        e = ownError(u"no such column: "_s + table + u'.' + field);
        return RelationResult::Failed;
    }
    if (!hasField(foreignTable, foreignField)) {
        e = ownError(u"no such column: "_s + foreignTable + u'.' + foreignField);
        return RelationResult::Failed;
    }
    const bool server = DbEngine::isServer(m_cn);
    // SQLite rebuilds the table, which its relation checks must not see
    // half done; the switch cannot change inside a transaction.
    std::optional<ForeignKeysOff> off;
    if (!server)
        off.emplace(m_cn);
    DbTransaction unit(m_cn);
    if (!unit.begun()) {
        e = unit.error();
        return RelationResult::Failed;
    }
    // Looked at under the write lock, so two workstations starting the new
    // release together do not both add it.
    if (hasRelation(table, field, foreignTable)) {
        e = {3012, u"'"_s + name + u"' 개체가 이미 있습니다."_s};
        return RelationResult::AlreadyExists;
    }
    const RelationResult made = server ? addRelationOnServer(name, table, field, foreignTable, foreignField, e)
                                       : rebuildWithRelation(name, table, field, foreignTable, foreignField, e);
    if (made != RelationResult::Created) {
        unit.rollback();
        return made;
    }
    if (!unit.commit()) {
        e = unit.error();
        return RelationResult::Failed;
    }
    return RelationResult::Created;
}

DaoDatabase::RelationResult DaoDatabase::addRelationOnServer(const QString &name, const QString &table,
                                                             const QString &field, const QString &foreignTable,
                                                             const QString &foreignField, ErrInfo &err)
{
    // The server adds a relation to a table as it stands, checking its rows.
    QSqlQuery q(m_cn);
    if (!q.exec(u"ALTER TABLE "_s + quoteName(table) + u" ADD CONSTRAINT "_s + quoteName(name) + u" FOREIGN KEY ("_s
                + quoteName(field) + u") REFERENCES "_s + quoteName(foreignTable) + u" ("_s + quoteName(foreignField)
                + u')')) {
        const bool refused = DbEngine::faultOf(q.lastError()) == DbEngine::Fault::ForeignKey;
        err = refused ? ErrInfo{kForeignKeyRefused, u"FOREIGN KEY constraint failed: "_s + table + u'.' + field
                                                        + u" has rows without "_s + foreignTable + u'.' + foreignField}
                      : ErrFromSql(q.lastError());
        return refused ? RelationResult::RefusedByRows : RelationResult::Failed;
    }
    return RelationResult::Created;
}

DaoDatabase::RelationResult DaoDatabase::rebuildWithRelation(const QString &name, const QString &table,
                                                             const QString &field, const QString &foreignTable,
                                                             const QString &foreignField, ErrInfo &err)
{
    auto fail = [&](const QSqlQuery &q) {
        err = ErrFromSql(q.lastError());
        return RelationResult::Failed;
    };

    QSqlQuery q(m_cn);
    q.prepare(u"SELECT name, sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"_s);
    q.addBindValue(u"table"_s);
    q.addBindValue(table);
    if (!q.exec())
        return fail(q);
    if (!q.next()) {
        err = ownError(u"no such table: "_s + table);
        return RelationResult::Failed;
    }
    const QString storedName = q.value(0).toString();
    const QString createSql = q.value(1).toString();
    q.finish();

    // The definition keeps every column and constraint; the relation goes
    // in before its closing parenthesis.
    const qsizetype open = createSql.indexOf(u'(');
    const qsizetype close = createSql.lastIndexOf(u')');
    if (open < 0 || close < open || !createSql.mid(close + 1).trimmed().isEmpty()) {
        err = ownError(u"unexpected table definition: "_s + storedName);
        return RelationResult::Failed;
    }
    const QString workName = storedName + u"_upgrade"_s;
    if (tableExists(workName)) {
        err = ownError(u"table "_s + workName + u" already exists"_s);
        return RelationResult::Failed;
    }
    const QString body = createSql.mid(open, close - open) + u",\n    CONSTRAINT "_s + quoteName(name)
                         + u" FOREIGN KEY ("_s + quoteName(field) + u") REFERENCES "_s + quoteName(foreignTable)
                         + u" ("_s + quoteName(foreignField) + u"))"_s;

    // What dropping the table takes with it.
    QStringList dependents;
    q.prepare(u"SELECT sql FROM sqlite_master WHERE type IN (?, ?) AND tbl_name = ? "
              u"AND sql IS NOT NULL ORDER BY type, name"_s);
    q.addBindValue(u"index"_s);
    q.addBindValue(u"trigger"_s);
    q.addBindValue(storedName);
    if (!q.exec())
        return fail(q);
    while (q.next())
        dependents << q.value(0).toString();
    q.finish();

    // An AUTOINCREMENT table must go on numbering after the highest number
    // it ever gave, not after the highest row it still has.
    QVariant lastNumber;
    if (tableExists(u"sqlite_sequence"_s)) {
        q.prepare(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_s);
        q.addBindValue(storedName);
        if (!q.exec())
            return fail(q);
        if (q.next())
            lastNumber = q.value(0);
        q.finish();
    }

    const QString columns = [&] {
        QStringList quoted;
        for (const QString &c : fieldNames(storedName))
            quoted << quoteName(c);
        return quoted.join(u", "_s);
    }();

    const QStringList rebuild = {
        u"CREATE TABLE "_s + quoteName(workName) + u' ' + body,
        u"INSERT INTO "_s + quoteName(workName) + u" ("_s + columns + u") SELECT "_s + columns + u" FROM "_s
            + quoteName(storedName),
        u"DROP TABLE "_s + quoteName(storedName),
        u"ALTER TABLE "_s + quoteName(workName) + u" RENAME TO "_s + quoteName(storedName),
    };
    for (const QString &sql : rebuild + dependents) {
        if (!q.exec(sql))
            return fail(q);
    }

    if (lastNumber.isValid()) {
        q.prepare(u"UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"_s);
        q.addBindValue(lastNumber);
        q.addBindValue(storedName);
        q.addBindValue(lastNumber);
        if (!q.exec())
            return fail(q);
        q.prepare(u"INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
                  u"WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"_s);
        q.addBindValue(storedName);
        q.addBindValue(lastNumber);
        q.addBindValue(storedName);
        if (!q.exec())
            return fail(q);
    }

    // Rows that the new relation refuses: the relation is not made. Older
    // broken references to other tables are not this relation's concern.
    q.prepare(u"SELECT COUNT(*) FROM pragma_foreign_key_check(?) WHERE parent = ? COLLATE NOCASE"_s);
    q.addBindValue(storedName);
    q.addBindValue(foreignTable);
    if (!q.exec() || !q.next())
        return fail(q);
    const int refused = q.value(0).toInt();
    q.finish();
    if (refused > 0) {
        err = {kForeignKeyRefused, u"FOREIGN KEY constraint failed: "_s + QString::number(refused) + u" row(s) of "_s
                                       + storedName + u'.' + field + u" have no "_s + foreignTable + u'.'
                                       + foreignField};
        return RelationResult::RefusedByRows;
    }
    return RelationResult::Created;
}
