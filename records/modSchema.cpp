/*
 * Creates this program's databases, judges whether an opened database is its main database, checks
 * its pages and keeps its indexes up to date. New files go through createFile. It refuses a path
 * that already exists, runs the statements in one transaction through runStatements, removes the
 * file on any failure and leaves a finished file readable and writable by its owner only. Index
 * upkeep first reads which maintained statements are still pending and whether statistics exist,
 * so a database that is up to date is only read. The report template's expected shape is built
 * once in an in-memory database and compared with a file's shape.
 */
#include "records/modSchema.h"

#include "platform/PasswordRecord.h"
#include "engine/DbEngine.h"
#include "engine/ScopedConnection.h"
#include "records/DbErrors.h"
#include "records/modConvert.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool createFile(const QString &file, const QStringList &statements, QString *error)
{
    if (QFile::exists(file)) {
        if (error)
            *error = u"이미 있는 파일입니다: "_s + file;
        return false;
    }
    bool ok = false;
    {
        ScopedConnection build(file, ScopedConnection::Create);
        if (!build.isOpen()) {
            if (error)
                *error = build.error();
        } else {
            ok = Schema::runStatements(build.db(), statements, error);
        }
    }
    if (!ok) {
        // A half-made file is removed so that a later attempt does not stop at the existing-file
        // check.
        QFile::remove(file);
        return false;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

}

namespace Schema {

bool recogniseMainDatabase(const QSqlDatabase &cn, int *version, ErrInfo *problem)
{
    const auto refuse = [problem](const QString &text) {
        if (problem)
            *problem = {AdoError::kNotProgramDatabase, text};
        return false;
    };
    // Reading the table list is the first read of the file: a file that is
    // no database, or a damaged one, fails here with the engine's error.
    // A view of a table's name stands in for it in every read.
    QStringList present;
    QSqlError readError;
    if (!DbEngine::tableNames(cn, present, &readError, true)) {
        if (problem)
            *problem = ErrFromSql(readError);
        return false;
    }
    QSqlQuery q(cn);
    // Lists the tables that the schema at version v expects but the database lacks.
    const auto missingAt = [&present](int v) {
        QStringList missing;
        for (const QString &table : mainTablesAt(v)) {
            if (!present.contains(table))
                missing << table;
        }
        return missing;
    };
    const QString notOurs = u"누리빗 데이터베이스가 아닙니다."_s;
    const QStringList missingAlways = missingAt(0);
    // None of the version-0 tables present means another program's database, which gets its own
    // message. Some of them missing means an incomplete one, and the missing ones are named.
    if (missingAlways.size() == mainTablesAt(0).size())
        return refuse(notOurs + u"\r\n프로그램의 테이블이 하나도 없습니다."_s);
    if (!missingAlways.isEmpty())
        return refuse(notOurs + u"\r\n없는 테이블: "_s + missingAlways.join(u", "_s));

    q.prepare(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s);
    q.addBindValue(u"DBVer"_s);
    if (!q.exec()) {
        if (problem)
            *problem = ErrFromSql(q.lastError());
        return false;
    }
    // Read as the upgrade reads it: a text that is no version, or below 0,
    // is version 0, from which the upgrade runs every step.
    const double stated = q.next() ? RoundHalfEven(ValNumber(q.value(0).toString())) : 0.0;
    // A version above the program's is refused before the per-version table check, since its
    // tables cannot be judged by this schema.
    if (stated > kCurrentSchemaVersion) {
        return refuse(u"이 프로그램보다 새로운 버전의 데이터베이스입니다. (DB 버전 "_s + QString::number(stated)
                      + u")"_s);
    }
    // A negative stated version counts as 0, so the table check below uses the version-0 list.
    const int number = stated < 0 ? 0 : int(stated);
    if (const QStringList missing = missingAt(number); !missing.isEmpty())
        return refuse(notOurs + u"\r\n없는 테이블: "_s + missing.join(u", "_s));
    if (version)
        *version = number;
    return true;
}

bool checkPages(const QSqlDatabase &cn, bool full, QString *problem, int *engineCode)
{
    if (engineCode)
        *engineCode = 0;
    QStringList findings;
    QSqlError error;
    // False from the engine means the check itself could not run, as distinct from a check that
    // ran and found damage.
    if (!DbEngine::checkPages(cn, full, findings, error)) {
        if (engineCode)
            *engineCode = NativeCode(error);
        if (problem)
            *problem = u"데이터베이스가 손상되었습니다.\r\n"_s + ErrFromSql(error).description;
        return false;
    }
    // A read that broke off part way is a finding of its own.
    if (error.isValid())
        findings << ErrFromSql(error).description;
    // Only the single finding "ok" passes. Any other list, including an empty one, fails, and at
    // most its first three findings reach the user.
    if (findings == QStringList{u"ok"_s})
        return true;
    if (problem) {
        *problem = u"데이터베이스가 손상되었습니다. (무결성 검사 실패)\r\n"_s
                   + findings.mid(0, 3).join(u"\r\n"_s);
    }
    return false;
}

namespace {

// The index an index statement makes or retires, and whether it makes it.
struct IndexStep {
    QString name;
    bool create = false;
};

// The name is the word after the statement's prefix, up to the first blank. "DROP INDEX IF EXISTS
// ix_a ..." gives {"ix_a", false}. Any statement not starting with the drop prefix is read as a
// create.
IndexStep indexStep(const QString &statement)
{
    static const QString drop = u"DROP INDEX IF EXISTS "_s;
    static const QString create = u"CREATE INDEX IF NOT EXISTS "_s;
    if (statement.startsWith(drop))
        return {statement.mid(drop.size()).section(u' ', 0, 0), false};
    return {statement.mid(create.size()).section(u' ', 0, 0), true};
}

}

namespace {

// The maintained statements a database still needs, and whether it has
// ever been analysed; read only.
bool pendingMaintenance(const QSqlDatabase &cn, QStringList &pending, bool &analyzed, QString *error)
{
    QStringList present;
    QSqlError readError;
    if (!DbEngine::indexNames(cn, present, &readError)) {
        if (error)
            *error = readError.text();
        return false;
    }
    analyzed = DbEngine::hasStatistics(cn);
    pending.clear();
    for (const QString &statement : maintainedIndexStatements()) {
        const IndexStep step = indexStep(statement);
        // A statement is pending when presence disagrees with intent: a wanted index that is
        // absent, or a retired one that is still present.
        if (present.contains(step.name) != step.create)
            pending << statement;
    }
    return true;
}

}

bool indexesMaintained(const QSqlDatabase &cn)
{
    QStringList pending;
    bool analyzed = false;
    // A failed read counts as not maintained.
    return pendingMaintenance(cn, pending, analyzed, nullptr) && pending.isEmpty() && analyzed;
}

bool maintainIndexes(const QSqlDatabase &cn, QString *error)
{
    // What is there, read first, so that a database that is up to date
    // (every start but the first) is left alone without taking a lock.
    QStringList pending;
    bool analyzed = false;
    if (!pendingMaintenance(cn, pending, analyzed, error))
        return false;
    // Pending statements are written in one transaction before any analysis.
    if (!pending.isEmpty() && !runStatements(cn, pending, error))
        return false;
    // Reached with nothing pending only when statistics were missing, so ANALYZE then runs alone.
    if (pending.isEmpty() && analyzed)
        return true;
    // New indexes, or a database never analysed (new, or made by an older
    // release): statistics for the planner, read from a bounded sample.
    QSqlError analyzeError;
    if (!DbEngine::analyze(cn, kAnalysisLimit, &analyzeError)) {
        if (error)
            *error = analyzeError.text();
        return false;
    }
    return true;
}

QHash<QString, QStringList> reportTemplateShape()
{
    // Built on the first call only and kept for the rest of the process.
    static const QHash<QString, QStringList> shape = [] {
        QHash<QString, QStringList> tables;
        ScopedConnection build(u":memory:"_s, ScopedConnection::Create);
        if (!build.isOpen())
            return tables;
        QSqlQuery q(build.db());
        // Each template statement is run in turn on the in-memory database.
        for (const QString &sql : reportTemplateStatements())
            q.exec(sql);
        return tableShape(build.db());
    }();
    return shape;
}

QHash<QString, QStringList> tableShape(const QSqlDatabase &cn)
{
    QHash<QString, QStringList> tables;
    for (const QString &table : cn.tables()) {
        const QSqlRecord record = cn.record(table);
        QStringList columns;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            // A required column "amount" is listed as "amount NOT NULL"; an optional one by its
            // name alone.
            columns << field.name() + (field.requiredStatus() == QSqlField::Required ? u" NOT NULL"_s : QString());
        }
        tables.insert(table, columns);
    }
    return tables;
}

bool reportTemplateIsCurrent(const QString &file)
{
    ScopedConnection build(file, ScopedConnection::Create);
    // The comparison is exact: an extra or missing table, a renamed column or a changed column
    // order makes the file not current.
    return build.isOpen() && tableShape(build.db()) == reportTemplateShape();
}

bool runStatements(const QSqlDatabase &cn, const QStringList &statements, QString *error)
{
    QSqlQuery q(cn);
    // Any failed step runs ROLLBACK on a fresh query and returns the engine's text. A failed
    // definition also carries the statement that failed.
    for (const QString &begin : DbEngine::unitBeginStatements(cn)) {
        if (!q.exec(begin)) {
            if (error)
                *error = q.lastError().text();
            QSqlQuery(cn).exec(u"ROLLBACK"_s);
            return false;
        }
    }
    // DbEngine::ddl gives the definitions in the form of the connection's engine kind.
    for (const QString &sql : DbEngine::ddl(DbEngine::kindOf(cn), statements)) {
        if (!q.exec(sql)) {
            if (error)
                *error = q.lastError().text() + u"\n"_s + sql;
            QSqlQuery(cn).exec(u"ROLLBACK"_s);
            return false;
        }
    }
    // A failed COMMIT is also followed by ROLLBACK, so the connection is not left inside the
    // transaction.
    if (!q.exec(u"COMMIT"_s)) {
        if (error)
            *error = q.lastError().text();
        QSqlQuery(cn).exec(u"ROLLBACK"_s);
        return false;
    }
    return true;
}

bool createMainDatabase(const QString &file, const QString &password, QString *error)
{
    QStringList statements = mainDatabaseStatements();
    // The password table is added only to the file made here, not to the schema that
    // createServerDatabase gives.
    statements << u"CREATE TABLE 접속암호 (암호기록 TEXT NOT NULL)"_s;
    if (!createFile(file, statements, error))
        return false;
    bool indexed = false;
    {
        ScopedConnection build(file, ScopedConnection::Create);
        indexed = build.isOpen() && maintainIndexes(build.db(), error);
    }
    if (!indexed) {
        QFile::remove(file);
        return false;
    }
    // With an empty password the file is kept without a password record.
    if (password.isEmpty())
        return true;
    const QString record = PasswordRecord::make(password);
    bool stored = false;
    {
        ScopedConnection build(file, ScopedConnection::Create);
        QSqlQuery q(build.db());
        // An empty record from PasswordRecord::make, a closed connection or a failed prepare all
        // count as not stored.
        stored = build.isOpen() && !record.isEmpty()
                 && q.prepare(u"INSERT INTO 접속암호 (암호기록) VALUES (?)"_s);
        if (stored) {
            q.addBindValue(record);
            stored = q.exec();
        }
        if (!stored && error)
            *error = u"접속 암호를 기록하지 못했습니다: "_s + q.lastError().text();
    }
    // A file without its password record would open for anyone.
    if (!stored)
        QFile::remove(file);
    return stored;
}

bool createServerDatabase(const QSqlDatabase &cn, QString *error)
{
    // Only an empty database is given the schema: one that holds tables of
    // its own is somebody's data.
    QStringList present;
    QSqlError readError;
    if (!DbEngine::tableNames(cn, present, &readError, true)) {
        if (error)
            *error = ErrFromSql(readError).description;
        return false;
    }
    // At most five of the tables found are named in the error.
    if (!present.isEmpty()) {
        if (error)
            *error = u"데이터베이스가 비어 있지 않습니다: "_s + present.mid(0, 5).join(u", "_s);
        return false;
    }
    // The schema is committed before the index pass runs, and the index pass is skipped when the
    // schema fails.
    return runStatements(cn, mainDatabaseStatements(), error) && maintainIndexes(cn, error);
}

bool createReportTemplate(const QString &file, QString *error)
{
    // The template holds only empty work tables, so createFile's statements are its whole content.
    return createFile(file, reportTemplateStatements(), error);
}

bool createPostDatabase(const QString &file, QString *error)
{
    return createFile(file, postDatabaseStatements(), error);
}

}
