/*
 * Takes, checks and restores the shop's server database as a pg_dump custom-format file by running
 * pg_dump and pg_restore through the PgClient it was given. inspect lists the dump's contents with
 * pg_restore, checks the program's tables with tablesOfList, and reads the schema version from the
 * options table's COPY text with optionOfCopy. restore runs pg_restore while a LockWatch polls the
 * server from its own connection, cancelling the restore's statement once it has waited too long
 * for a lock. Every method reports Missing before anything else when the needed client program
 * cannot be found.
 */
#include "tools/backup/ServerDump.h"

#include "records/modConvert.h"
#include "records/modSchema.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString kPgDump = u"pg_dump"_s;
const QString kPgRestore = u"pg_restore"_s;
// inspect only runs a second pg_restore for this table when the dump's table of contents shows it
// has rows.
const QString kOptionsTable = u"환경설정"_s;

void setProblem(QString *problem, const QString &text)
{
    // Callers that only want the Result may pass a null problem.
    if (problem)
        *problem = text;
}

// The first lines of a program's messages, enough to tell what went wrong.
QString firstLines(const QString &text)
{
    // Example: "a\n\nb\nc\nd\ne" gives "a\r\nb\r\nc\r\nd": empty lines are dropped, at most four
    // are kept, and they are joined with CRLF.
    return text.split(u'\n', Qt::SkipEmptyParts).mid(0, 4).join(u"\r\n"_s);
}

// pg_dump's words when a table stayed locked past its --lock-wait-timeout.
bool isLockTimeout(const QString &errors)
{
    // Any of these phrases in a failed take's standard error turns Failed into Busy.
    return errors.contains(u"could not obtain lock"_s) || errors.contains(u"statement timeout"_s)
           || errors.contains(u"lock timeout"_s);
}

// Cancels the statement of the session named sessionName once it has waited
// longer than waitMs for a lock another session holds: the dump's own
// settings turn lock_timeout off for the restore, so the wait is watched
// from a connection of our own. The restore then fails, which rolls its
// transaction back.
class LockWatch
{
public:
    LockWatch(const DbEngine::ServerAddress &address, const QString &sessionName, int waitMs)
        : m_sessionName(sessionName)
        , m_waitMs(waitMs)
    {
        // If the connection cannot be opened, check() finds it closed and does nothing, so the
        // restore still runs but nobody watches it.
        m_cn = DbEngine::newConnection(DbEngine::Kind::Server, kConnection);
        ErrInfo err;
        DbEngine::openServer(m_cn, address, err);
    }
    ~LockWatch()
    {
        m_cn.close();
        // The handle is dropped first because Qt can only remove a named connection once no
        // QSqlDatabase still refers to it.
        m_cn = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
    }

    bool cancelled() const { return m_cancelled; }

    void check()
    {
        // After one successful cancel the watch stops querying.
        if (m_cancelled || !m_cn.isOpen())
            return;
        QSqlQuery q(m_cn);
        // Only lock requests not yet granted are matched, and only for sessions carrying this
        // restore's application_name on the same database, whose wait began more than the limit
        // ago.
        q.prepare(u"SELECT pg_cancel_backend(a.pid) FROM pg_stat_activity a JOIN pg_locks l ON l.pid = a.pid "_s
                  u"WHERE a.application_name = ? AND a.datname = current_database() AND NOT l.granted "_s
                  u"AND l.waitstart < clock_timestamp() - make_interval(secs => ?)"_s);
        q.addBindValue(m_sessionName);
        // Example: 15000 ms is bound as 15.0 seconds. With 0, any ungranted lock of the session
        // already counts as past the wait.
        q.addBindValue(m_waitMs / 1000.0);
        // Only the first row is read. A true there means a cancel was sent, so the restore's
        // failure is reported as Busy.
        if (q.exec() && q.next() && q.value(0).toBool())
            m_cancelled = true;
    }

private:
    static inline const QString kConnection = QStringLiteral("backup-restore-watch");
    QSqlDatabase m_cn;
    QString m_sessionName;
    int m_waitMs;
    bool m_cancelled = false;
};

// One field of COPY's text form: \N is no value, backslash escapes.
QString copyField(const QString &field, bool *isNull)
{
    *isNull = field == u"\\N"_s;
    // "\N" gives an empty text with isNull set. A field without a backslash comes back unchanged.
    if (*isNull || !field.contains(u'\\'))
        return *isNull ? QString() : field;
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A backslash at the very end of the field is kept as it is.
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar e = field.at(++i);
        switch (e.unicode()) {
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'v': out += u'\v'; break;
        // Any other escaped character stands for itself, so "\\\\" gives a single backslash.
        default: out += e; break;
        }
    }
    return out;
}

}

void ServerDump::tablesOfList(const QByteArray &list, QStringList *defined, QStringList *withRows)
{
    // "<id>; <oid> <oid> TABLE public <name> <owner>", "… TABLE DATA public <name> <owner>"
    static const QRegularExpression entry(u"^\\d+; \\d+ \\d+ (TABLE|TABLE DATA) public (\\S+) "_s);
    // Lines of other kinds or other schemas do not match and are skipped. A name is captured up to
    // its first space, exactly as written.
    for (const QString &line : QString::fromUtf8(list).split(u'\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == u"TABLE"_s)
            defined->append(m.captured(2));
        else
            withRows->append(m.captured(2));
    }
}

QString ServerDump::optionOfCopy(const QByteArray &copy, const QString &key, bool *found)
{
    *found = false;
    static const QRegularExpression header(u"^COPY public\\.(\\S+) \\((.*)\\) FROM stdin;$"_s);
    int keyColumn = -1;
    int valueColumn = -1;
    bool inRows = false;
    for (const QString &line : QString::fromUtf8(copy).split(u'\n')) {
        if (!inRows) {
            const QRegularExpressionMatch m = header.match(line);
            // Rows come before their table's header is seen, so rows of other tables in the same
            // text are skipped. The table name is compared with its quotes removed.
            if (!m.hasMatch() || m.captured(1).remove(u'"') != kOptionsTable)
                continue;
            QStringList columns = m.captured(2).split(u", "_s);
            for (QString &c : columns)
                c.remove(u'"');
            keyColumn = int(columns.indexOf(u"구분"_s));
            valueColumn = int(columns.indexOf(u"설정값"_s));
            // Without both the key and value columns there is nothing to read, and found stays
            // false.
            if (keyColumn < 0 || valueColumn < 0)
                return QString();
            inRows = true;
            continue;
        }
        // The "\." line ends the table's rows, so a key that is absent ends with found false.
        if (line == u"\\."_s)
            break;
        const QStringList fields = line.split(u'\t');
        // A line with too few fields to reach both columns is skipped.
        if (fields.size() <= std::max(keyColumn, valueColumn))
            continue;
        bool keyNull = false;
        bool valueNull = false;
        // A null key never matches, not even an empty key.
        if (copyField(fields[keyColumn], &keyNull) != key || keyNull)
            continue;
        const QString value = copyField(fields[valueColumn], &valueNull);
        *found = true;
        // found is set even when the value is \N; the caller then gets an empty text.
        return valueNull ? QString() : value;
    }
    return QString();
}

ServerDump::Result ServerDump::take(const DbEngine::ServerAddress &address, const QString &file,
                                    QString *problem) const
{
    if (m_client.path(kPgDump).isEmpty()) {
        setProblem(problem, PgClient::missingText(kPgDump));
        return Missing;
    }
    // An existing file is never replaced.
    if (QFileInfo::exists(file)) {
        setProblem(problem, u"이미 있는 파일입니다: "_s + file);
        return Failed;
    }
    const PgClient::Result r = m_client.run(kPgDump, PgClient::dumpArguments(address, file, m_lockWaitMs),
                                            PgClient::environment(address));
    if (!r.ok()) {
        setProblem(problem, u"서버의 데이터베이스를 내려받지 못했습니다.\r\n"_s + firstLines(r.errors));
        return isLockTimeout(r.errors) ? Busy : Failed;
    }
    // The dump is made owner-only once pg_dump has written it.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return Done;
}

ServerDump::Result ServerDump::inspect(const QString &file, int *schemaVersion, QString *problem) const
{
    if (m_client.path(kPgRestore).isEmpty()) {
        setProblem(problem, PgClient::missingText(kPgRestore));
        return Missing;
    }
    const QString notOurs = u"누리빗 데이터베이스가 아닙니다."_s;
    // Listing reads only the file, so the environment is built from an empty address.
    const PgClient::Result list = m_client.run(kPgRestore, PgClient::listArguments(file), PgClient::environment({}));
    if (!list.ok()) {
        setProblem(problem, u"서버 데이터베이스의 백업으로 읽을 수 없습니다.\r\n"_s + firstLines(list.errors));
        return Failed;
    }
    QStringList defined;
    QStringList withRows;
    tablesOfList(list.output, &defined, &withRows);
    QStringList missing;
    for (const QString &table : Schema::mainTablesAt(0)) {
        if (!defined.contains(table))
            missing << table;
    }
    // This case tells a dump with none of the program's tables apart from one that lacks only some
    // of them.
    if (missing.size() == Schema::mainTablesAt(0).size()) {
        setProblem(problem, notOurs + u"\r\n프로그램의 테이블이 하나도 없습니다."_s);
        return Failed;
    }
    if (!missing.isEmpty()) {
        setProblem(problem, notOurs + u"\r\n없는 테이블: "_s + missing.join(u", "_s));
        return Failed;
    }
    // The version is read from the rows the dump holds, as the program reads
    // it from a database: a text that is no version counts as 0.
    double stated = 0.0;
    if (withRows.contains(kOptionsTable)) {
        const PgClient::Result rows = m_client.run(kPgRestore, PgClient::tableDataArguments(file, kOptionsTable),
                                                   PgClient::environment({}));
        if (!rows.ok()) {
            setProblem(problem, u"서버 데이터베이스의 백업으로 읽을 수 없습니다.\r\n"_s + firstLines(rows.errors));
            return Failed;
        }
        bool found = false;
        const QString text = optionOfCopy(rows.output, u"DBVer"_s, &found);
        if (found)
            stated = RoundHalfEven(ValNumber(text));
    }
    if (stated > kCurrentSchemaVersion) {
        setProblem(problem, u"이 프로그램보다 새로운 버전의 데이터베이스입니다. (DB 버전 "_s + QString::number(stated)
                                + u")"_s);
        return Failed;
    }
    // A negative version counts as 0. stated is already rounded, so the cast drops nothing.
    const int version = stated < 0 ? 0 : int(stated);
    // The earlier check left missing empty, so only tables that later schema versions add can be
    // listed here.
    for (const QString &table : Schema::mainTablesAt(version)) {
        if (!defined.contains(table))
            missing << table;
    }
    if (!missing.isEmpty()) {
        setProblem(problem, notOurs + u"\r\n없는 테이블: "_s + missing.join(u", "_s));
        return Failed;
    }
    if (schemaVersion)
        *schemaVersion = version;
    return Done;
}

int ServerDump::otherSessions(const DbEngine::ServerAddress &address, QString *problem)
{
    const QString name = u"backup-sessions"_s;
    int count = -1;
    {
        QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
        ErrInfo err;
        if (DbEngine::openServer(cn, address, err)) {
            QSqlQuery q(cn);
            // Only client backends count, so the server's own background processes are excluded,
            // and so is this query's own session.
            if (q.exec(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "_s
                       u"AND pid <> pg_backend_pid() AND backend_type = 'client backend'"_s)
                && q.next())
                count = q.value(0).toInt();
            else
                setProblem(problem, q.lastError().text());
        } else {
            setProblem(problem, err.description);
        }
        cn.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

ServerDump::Result ServerDump::restore(const DbEngine::ServerAddress &address, const QString &file,
                                       QString *problem) const
{
    if (m_client.path(kPgRestore).isEmpty()) {
        setProblem(problem, PgClient::missingText(kPgRestore));
        return Missing;
    }
    // Example: "nuribit-restore-" followed by the first 16 hex digits of a fresh UUID, so the
    // watch matches only this restore's session.
    const QString sessionName = u"nuribit-restore-"_s + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // The watch connects before pg_restore starts, and PgClient::run calls check() about every
    // tenth of a second while pg_restore runs.
    LockWatch watch(address, sessionName, m_lockWaitMs);
    const PgClient::Result r = m_client.run(kPgRestore, PgClient::restoreArguments(address, file, sessionName),
                                            PgClient::environment(address), [&watch] { watch.check(); });
    if (r.ok())
        return Done;
    setProblem(problem, firstLines(r.errors));
    // Only a cancel by the watch gives Busy; any other failure is Failed.
    return watch.cancelled() ? Busy : Failed;
}
