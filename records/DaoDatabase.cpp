/*
 * Works on its own connection, named dbupgrade, to change the main database's structure. It opens
 * on the installed server when one is set, otherwise on the given file. It runs definitions in the
 * engine's own dialect and answers whether tables, indexes, columns and relations exist.
 * createRelation checks both columns, turns relation checks off and opens a write unit. It then
 * adds the foreign key either by ALTER on the server or, on SQLite, by rebuilding the table with
 * the constraint appended. Any outcome other than Created is rolled back.
 */
#include "records/DaoDatabase.h"

#include "engine/DbCatalogue.h"
#include "records/writeunit/DbTransaction.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"

#include <QSqlQuery>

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

}

DaoDatabase::~DaoDatabase()
{
    close();
}

bool DaoDatabase::open(const QString &file, const QString &password)
{
    // Closing first lets the connection name be reused. Every failed open closes again, so isOpen
    // is false after a failure.
    close();
    // A network installation's database is on the server, whatever file the
    // settings name.
    const DbEngine::ServerAddress server = InstalledServer();
    if (server.isSet()) {
        // On this path the file and password are ignored.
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
    // Doubling inner quotes keeps a name as one identifier: a"b becomes "a""b".
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool DaoDatabase::tableExists(const QString &table) const
{
    return DbEngine::tableExists(m_cn, table);
}

bool DaoDatabase::indexExists(const QString &index) const
{
    return DbEngine::indexExists(m_cn, index);
}

QStringList DaoDatabase::fieldNames(const QString &table) const
{
    if (!tableExists(table))
        return {};
    return DbEngine::columnNames(m_cn, table);
}

bool DaoDatabase::hasField(const QString &table, const QString &field) const
{
    // Matched without regard to case. A missing table has no fields, so the answer is false.
    return fieldNames(table).contains(field, Qt::CaseInsensitive);
}

bool DaoDatabase::hasRelation(const QString &table, const QString &field, const QString &foreignTable) const
{
    return DbEngine::hasRelation(m_cn, table, field, foreignTable);
}

DaoDatabase::RelationResult DaoDatabase::createRelation(const QString &name, const QString &table,
                                                        const QString &field, const QString &foreignTable,
                                                        const QString &foreignField, ErrInfo *err)
{
    ErrInfo local;
    // err may be null; errors then go to a local and only the result reports them.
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
    // half done.
    const DbEngine::RelationChecksOff off(m_cn);
    // Declared after the guard, the unit is destroyed first, since locals end in reverse order.
    // The unit therefore ends before relation checks come back on.
    DbTransaction unit(m_cn);
    if (!unit.begun()) {
        e = unit.error();
        return RelationResult::Failed;
    }
    // Looked at under the write lock, so two workstations starting the new
    // release together do not both add it.
    if (hasRelation(table, field, foreignTable)) {
        // A relation that already exists comes back as AlreadyExists, not Failed, with its own
        // error text.
        e = {3012, u"'"_s + name + u"' 개체가 이미 있습니다."_s};
        return RelationResult::AlreadyExists;
    }
    const RelationResult made = server ? addRelationOnServer(name, table, field, foreignTable, foreignField, e)
                                       : rebuildWithRelation(name, table, field, foreignTable, foreignField, e);
    // Both RefusedByRows and Failed roll back, undoing the server constraint or the rebuilt table.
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
        // Only a foreign-key fault means existing rows break the relation; it gets code 787 and a
        // message naming both columns.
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
    QSqlError error;
    auto fail = [&] {
        err = ErrFromSql(error);
        return RelationResult::Failed;
    };

    bool found = false;
    QString storedName;
    QString createSql;
    // From here on the name the engine stores is used, not the one passed in.
    if (!DbEngine::tableDefinition(m_cn, table, found, storedName, createSql, error))
        return fail();
    if (!found) {
        err = ownError(u"no such table: "_s + table);
        return RelationResult::Failed;
    }

    // The definition keeps every column and constraint; the relation goes
    // in before its closing parenthesis.
    const qsizetype open = createSql.indexOf(u'(');
    const qsizetype close = createSql.lastIndexOf(u')');
    // The definition needs an opening parenthesis, a last closing one after it, and nothing but
    // blanks after that. Any other shape is refused rather than rewritten.
    if (open < 0 || close < open || !createSql.mid(close + 1).trimmed().isEmpty()) {
        err = ownError(u"unexpected table definition: "_s + storedName);
        return RelationResult::Failed;
    }
    const QString workName = storedName + u"_upgrade"_s;
    // A work table left over under this name stops the rebuild instead of being overwritten.
    if (tableExists(workName)) {
        err = ownError(u"table "_s + workName + u" already exists"_s);
        return RelationResult::Failed;
    }
    // body runs from '(' up to just before the last ')', then the constraint and a new ')' close
    // it. For example, '(a, b)' becomes '(a, b, CONSTRAINT "n" FOREIGN KEY ...)'.
    const QString body = createSql.mid(open, close - open) + u",\n    CONSTRAINT "_s + quoteName(name)
                         + u" FOREIGN KEY ("_s + quoteName(field) + u") REFERENCES "_s + quoteName(foreignTable)
                         + u" ("_s + quoteName(foreignField) + u"))"_s;

    // What dropping the table takes with it.
    QStringList dependents;
    // The dependent definitions are read before the drop and replayed after the rename, in the
    // same loop.
    if (!DbEngine::dependentDefinitions(m_cn, storedName, dependents, error))
        return fail();

    // An AUTOINCREMENT table must go on numbering after the highest number
    // it ever gave, not after the highest row it still has.
    QVariant lastNumber;
    if (!DbEngine::lastAutoNumber(m_cn, storedName, lastNumber, error))
        return fail();

    // Columns are listed by name on both sides of the copy, in the stored table's order.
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
    QSqlQuery q(m_cn);
    // The steps run in order: create the copy, fill it, drop the old table, rename the copy, then
    // recreate the dependents. The first failure stops there, and createRelation rolls the unit
    // back.
    for (const QString &sql : rebuild + dependents) {
        if (!q.exec(sql)) {
            error = q.lastError();
            return fail();
        }
    }
    q.finish();

    // When lastNumber is invalid, this step is skipped.
    if (lastNumber.isValid() && !DbEngine::keepAutoNumber(m_cn, storedName, lastNumber, error))
        return fail();

    // Rows that the new relation refuses: the relation is not made. Older
    // broken references to other tables are not this relation's concern.
    int refused = 0;
    // Relation checks were off while the rows were copied, so the rows that break the new relation
    // are counted now. Only references to foreignTable are counted.
    if (!DbEngine::refusedReferences(m_cn, storedName, foreignTable, refused, error))
        return fail();
    if (refused > 0) {
        err = {kForeignKeyRefused, u"FOREIGN KEY constraint failed: "_s + QString::number(refused) + u" row(s) of "_s
                                       + storedName + u'.' + field + u" have no "_s + foreignTable + u'.'
                                       + foreignField};
        return RelationResult::RefusedByRows;
    }
    return RelationResult::Created;
}
