#include "engine/DbEngine.h"
#include "engine/EndedSession.h"

#include "engine/ServerOutage.h"
#include "engine/SqliteCodes.h"

#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <unistd.h>
#include <QSqlDriver>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace DbEngine {

namespace {

// SQLite's extended codes the program tells apart.
constexpr int kConstraintForeignKey = 787;
constexpr int kConstraintUnique = 2067;
constexpr int kConstraintPrimaryKey = 1555;

// The driver's property that holds the number of its server session.
constexpr char kSessionProperty[] = "nuribitSession";

std::atomic<SessionEndHook> s_sessionEndHook{nullptr};

void endSession(const QString &connectionName)
{
    if (const SessionEndHook hook = s_sessionEndHook.load())
        hook(connectionName);
}

// How long a write unit waits for another workstation's unit, as SQLite's
// busy time-out.
const QString kLockTimeout = u"30s"_s;

// A value of a libpq connection option, quoted so that blanks and quotes
// in it stay part of it.
QString conninfoValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\\', u"\\\\"_s);
    quoted.replace(u'\'', u"\\'"_s);
    return u'\'' + quoted + u'\'';
}

bool containsAny(const QString &text, std::initializer_list<const char16_t *> markers)
{
    for (const char16_t *m : markers) {
        if (text.contains(QStringView(m), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A server error without a SQLSTATE (the connection itself failed), told
// apart by libpq's and the server's texts, in English and in Korean.
Fault faultFromServerText(const QString &text)
{
    // A server without TLS (the session is required to be encrypted, so
    // channel binding without TLS means the same): its set-up is run again.
    if (containsAny(text, {u"does not support SSL", u"SSL 기능을 지원하지 않", u"SSL not in use", u"SSL 기능이 꺼져"}))
        return Fault::NoEncryption;
    // An encrypted session whose server let the role in without a SCRAM
    // login bound to it (its rules say trust or password, or md5 for a
    // password the server keeps as md5; md5 with a SCRAM verifier runs
    // SCRAM): libpq's channel binding refused it, after TLS was up.
    if (containsAny(text, {u"channel binding", u"채널 바인딩"}))
        return Fault::NoScramLogin;
    if (containsAny(text, {u"password authentication failed", u"password 인증을 실패", u"no password supplied",
                           u"authentication failed"}))
        return Fault::WrongPassword;
    if ((text.contains(u"database \""_s) && text.contains(u"does not exist"_s))
        || text.contains(u"데이터베이스 없음"_s))
        return Fault::DatabaseMissing;
    if (containsAny(text, {u"server closed the connection", u"서버가 갑자기 연결을 닫았음", u"no connection to the server",
                           u"terminating connection", u"관리자 요청에 의해서 연결을 끝냅니다", u"could not receive data",
                           u"could not send data", u"connection not open", u"SSL SYSCALL error", u"EOF detected",
                           // An encrypted connection that broke off.
                           u"SSL connection has been closed unexpectedly", u"SSL 연결이 예상치 못하게 끊김",
                           u"SSL SYSCALL 오류", u"SSL error:", u"SSL 오류:"}))
        return Fault::ConnectionLost;
    if (containsAny(text, {u"connection to server at", u"서버에 접속 할 수 없음", u"could not connect", u"Connection refused",
                           u"could not translate host name", u"호스트 이름", u"timeout expired", u"시간 초과",
                           u"No route to host", u"Network is unreachable"}))
        return Fault::Unreachable;
    return Fault::Other;
}

Fault faultFromSqlstate(const QString &state)
{
    if (state == u"42601"_s)
        return Fault::Syntax;
    if (state == u"23503"_s)
        return Fault::ForeignKey;
    if (state == u"23505"_s)
        return Fault::Unique;
    if (state == u"40001"_s || state == u"40P01"_s || state == u"55P03"_s)
        return Fault::Busy;
    if (state == u"25006"_s)
        return Fault::ReadOnly;
    if (state == u"22003"_s)
        return Fault::Overflow;
    if (state == u"XX001"_s || state == u"XX002"_s)
        return Fault::Corrupt;
    if (state == u"3D000"_s)
        return Fault::DatabaseMissing;
    if (state == u"28P01"_s || state == u"28000"_s)
        return Fault::WrongPassword;
    if (state.startsWith(u"08"_s) || state == u"57P01"_s || state == u"57P02"_s || state == u"57P03"_s)
        return Fault::ConnectionLost;
    return Fault::Other;
}

// Why a server connection did not open: the server's refusal, or else
// the server being away.
Fault openFault(const QSqlError &error)
{
    const Fault fault = faultOf(error);
    return isServerRefusal(fault) ? fault : Fault::Unreachable;
}

bool isSqliteSyntaxText(const QString &text)
{
    return text.contains(u"syntax error"_s) || text.contains(u"incomplete input"_s)
           || text.contains(u"unrecognized token"_s);
}

bool readNames(const QSqlDatabase &cn, const QString &sql, QStringList &names, QSqlError *error)
{
    names.clear();
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError();
        return false;
    }
    while (q.next())
        names << q.value(0).toString();
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    return true;
}

}

void setSessionEndHook(SessionEndHook hook)
{
    s_sessionEndHook = hook;
}

Kind kindOf(const QSqlDatabase &cn)
{
    return cn.driverName() == kServerDriver ? Kind::Server : Kind::Sqlite;
}

QString driverPackage(const QString &driver)
{
    static const QHash<QString, QString> packages = {
        {u"QSQLITE"_s, u"libqt6sql6-sqlite"_s}, {u"QPSQL"_s, u"libqt6sql6-psql"_s},
        {u"QMYSQL"_s, u"libqt6sql6-mysql"_s},   {u"QMARIADB"_s, u"libqt6sql6-mysql"_s},
        {u"QODBC"_s, u"libqt6sql6-odbc"_s},     {u"QIBASE"_s, u"libqt6sql6-ibase"_s},
    };
    return packages.value(driver);
}

QSqlDatabase newConnection(Kind kind, const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase old = QSqlDatabase::database(name, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(kind == Kind::Server ? kServerDriver : kSqliteDriver, name);
}

bool openServer(QSqlDatabase &cn, const ServerAddress &address, ErrInfo &err, Fault *fault)
{
    if (fault)
        *fault = Fault::None;
    cn.close();
    // What the earlier session prepared went with it.
    endSession(cn.connectionName());
    cn.setHostName(address.host);
    cn.setPort(address.port);
    cn.setDatabaseName(address.database);
    cn.setUserName(address.role);
    cn.setPassword(QString());
    // A server that does not answer is given up after ten seconds; a
    // connection whose server has gone is noticed by keep-alives.
    withoutServerEnvironment();
    QStringList options = {u"connect_timeout=10"_s, u"application_name=nuribit"_s, u"keepalives_idle=30"_s,
                           u"keepalives_interval=10"_s, u"keepalives_count=3"_s};
    options << kServerSecurity;
    if (!address.passwordFile.isEmpty())
        options << u"passfile="_s + conninfoValue(address.passwordFile);
    cn.setConnectOptions(options.join(u';'));
    if (!cn.open()) {
        const Fault why = openFault(cn.lastError());
        err = {-1, serverFaultText(why)};
        if (fault)
            *fault = why;
        return false;
    }
    if (!setUpSession(cn, err)) {
        cn.close();
        return false;
    }
    ServerOutage::instance().connectionOpened();
    return true;
}

void withoutServerEnvironment()
{
    QList<QByteArray> names;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QByteArray entryText(*entry);
        const QByteArray name = entryText.left(entryText.indexOf('='));
        if (name.startsWith("PG") && name != "PGPASSFILE")
            names << name;
    }
    // Written only when there is one, so that a workstation's connections
    // never touch the environment while another thread may read it.
    for (const QByteArray &name : names)
        qunsetenv(name.constData());
}

bool setUpSession(const QSqlDatabase &cn, ErrInfo &err)
{
    QSqlQuery q(cn);
    QStringList statements;
    if (kindOf(cn) == Kind::Sqlite) {
        statements << u"PRAGMA foreign_keys = ON"_s;
    } else {
        // Sums of money come back exact (as text) instead of as doubles.
        QSqlDatabase(cn).setNumericalPrecisionPolicy(QSql::HighPrecision);
        // A new session: what an earlier one prepared is unknown to it. Its
        // statements go now, before any unit, so that their release (the
        // driver's DEALLOCATE, refused by this session) can never fail a
        // unit's transaction.
        endSession(cn.connectionName());
        static std::atomic<quint64> sessions{0};
        cn.driver()->setProperty(kSessionProperty, QVariant::fromValue<quint64>(++sessions));
        // No statement is compiled to machine code: the program's
        // statements run for milliseconds to a second, and the server, which
        // decides by its cost estimate alone, would spend longer compiling a
        // report's statement than running it.
        statements << u"SET client_min_messages = warning"_s << u"SET lock_timeout = '"_s + kLockTimeout + u'\''
                   << u"SET jit = off"_s;
    }
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            const QSqlError e = q.lastError();
            QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            err = {sqliteCode(e), text};
            return false;
        }
    }
    return true;
}

namespace {

thread_local int t_endedSessionReleases = 0;
QtMessageHandler s_previousHandler = nullptr;

// The warning of Qt's PostgreSQL driver when its DEALLOCATE fails.
void withoutEndedSessionReleases(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && t_endedSessionReleases > 0
        && message.startsWith(QLatin1StringView("Unable to free statement:")))
        return;
    s_previousHandler(type, context, message);
}

}

EndedSessionRelease::EndedSessionRelease()
{
    // Installed once, on the first release of an ended session; every
    // message goes on to the handler there was before.
    static const bool installed = [] {
        s_previousHandler = qInstallMessageHandler(&withoutEndedSessionReleases);
        return true;
    }();
    Q_UNUSED(installed);
    ++t_endedSessionReleases;
}

EndedSessionRelease::~EndedSessionRelease()
{
    --t_endedSessionReleases;
}

bool sessionEnded(const QSqlQuery &query, quint64 session)
{
    const QSqlDriver *driver = query.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL)
        return false;
    return !driver->isOpen() || driver->property(kSessionProperty).value<quint64>() != session;
}

quint64 sessionOf(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.driver() || kindOf(cn) != Kind::Server)
        return 0;
    return cn.driver()->property(kSessionProperty).value<quint64>();
}

QString ddl(Kind kind, const QString &statement)
{
    if (kind == Kind::Sqlite)
        return statement;
    static const QRegularExpression autoKey(u"\\bINTEGER PRIMARY KEY AUTOINCREMENT\\b"_s);
    static const QRegularExpression money(u"\\bNUMERIC\\b"_s);
    static const QRegularExpression real(u"\\bREAL\\b"_s);
    static const QRegularExpression sizedText(u"\\bTEXT\\(\\d+\\)"_s);
    static const QRegularExpression noCase(u"\\((\\S+) COLLATE NOCASE\\)"_s);
    QString s = statement;
    s.replace(autoKey, u"INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"_s);
    s.replace(money, u"BIGINT"_s);
    s.replace(real, u"DOUBLE PRECISION"_s);
    s.replace(sizedText, u"TEXT"_s);
    s.replace(noCase, u"(lower(\\1))"_s);
    return s;
}

QStringList ddl(Kind kind, const QStringList &statements)
{
    QStringList out;
    out.reserve(statements.size());
    for (const QString &s : statements)
        out << ddl(kind, s);
    return out;
}

bool tableNames(const QSqlDatabase &cn, QStringList &names, QSqlError *error, bool withViews)
{
    if (kindOf(cn) == Kind::Sqlite) {
        return readNames(cn,
                         withViews ? u"SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"_s
                                   : u"SELECT name FROM sqlite_master WHERE type = 'table'"_s,
                         names, error);
    }
    return readNames(cn,
                     u"SELECT c.relname FROM pg_catalog.pg_class c "
                     u"JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                     u"WHERE n.nspname = current_schema() AND c.relkind IN "_s
                         + (withViews ? u"('r', 'p', 'v')"_s : u"('r', 'p')"_s),
                     names, error);
}

bool indexNames(const QSqlDatabase &cn, QStringList &names, QSqlError *error)
{
    if (kindOf(cn) == Kind::Sqlite)
        return readNames(cn, u"SELECT name FROM sqlite_master WHERE type = 'index'"_s, names, error);
    return readNames(cn,
                     u"SELECT c.relname FROM pg_catalog.pg_class c "
                     u"JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                     u"WHERE n.nspname = current_schema() AND c.relkind = 'i'"_s,
                     names, error);
}

QStringList columnNames(const QSqlDatabase &cn, const QString &table)
{
    QStringList columns;
    if (kindOf(cn) == Kind::Sqlite) {
        const QSqlRecord record = cn.record(table);
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        return columns;
    }
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    q.prepare(u"SELECT a.attname FROM pg_catalog.pg_attribute a "
              u"JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
              u"JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
              u"WHERE n.nspname = current_schema() AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
              u"ORDER BY a.attnum"_s);
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            columns << q.value(0).toString();
    }
    return columns;
}

bool hasStatistics(const QSqlDatabase &cn)
{
    if (kindOf(cn) == Kind::Server)
        return true;   // the server's autovacuum keeps them
    QStringList tables;
    return tableNames(cn, tables, nullptr, false) && tables.contains(u"sqlite_stat1"_s);
}

namespace {

// Statistics for the planner; with vacuum, on the server, also each table's
// map of pages every session sees whole, without which an index read visits
// the table for every row.
bool gatherStatistics(const QSqlDatabase &cn, bool vacuum, int sampleRows, QSqlError *error)
{
    QSqlQuery q(cn);
    bool ok = false;
    if (kindOf(cn) == Kind::Server) {
        // The shop's own tables only: a bare ANALYZE goes through every table
        // of the database, the server's catalogues too, and the shop's role
        // is warned once for each one it does not own.
        QStringList tables;
        if (!tableNames(cn, tables, error, false))
            return false;
        if (tables.isEmpty())
            return true;
        for (QString &t : tables)
            t = cn.driver()->escapeIdentifier(t, QSqlDriver::TableName);
        ok = q.exec((vacuum ? u"VACUUM (ANALYZE) "_s : u"ANALYZE "_s) + tables.join(u", "_s));
    } else {
        ok = q.exec(u"PRAGMA analysis_limit = "_s + QString::number(sampleRows)) && q.exec(u"ANALYZE"_s);
    }
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

}

bool analyze(const QSqlDatabase &cn, int sampleRows, QSqlError *error)
{
    return gatherStatistics(cn, false, sampleRows, error);
}

bool settleFilledTables(const QSqlDatabase &cn, int sampleRows, QSqlError *error)
{
    return gatherStatistics(cn, true, sampleRows, error);
}

void refreshStatisticsOnClose(const QSqlDatabase &cn, int sampleRows)
{
    if (kindOf(cn) == Kind::Server || !cn.isOpen())
        return;
    // Tables this connection queried whose statistics are missing or far
    // behind their size are analysed from a bounded sample. A file that
    // cannot be written keeps its statistics.
    QSqlQuery optimize(cn);
    if (optimize.exec(u"PRAGMA analysis_limit = "_s + QString::number(sampleRows)))
        optimize.exec(u"PRAGMA optimize"_s);
}

void setWritesRefused(const QSqlDatabase &cn, bool refused)
{
    if (!cn.isValid() || !cn.isOpen())
        return;
    if (isServer(cn)) {
        QSqlQuery(cn).exec(refused ? u"SET default_transaction_read_only = on"_s
                                   : u"SET default_transaction_read_only = off"_s);
    } else {
        QSqlQuery(cn).exec(refused ? u"PRAGMA query_only = ON"_s : u"PRAGMA query_only = OFF"_s);
    }
}

void setScratchWrites(const QSqlDatabase &cn, Scratch scratch)
{
    if (kindOf(cn) != Kind::Sqlite)
        return;
    QStringList statements{u"PRAGMA synchronous = OFF"_s, u"PRAGMA journal_mode = MEMORY"_s};
    if (scratch == Scratch::BulkFill)
        statements << u"PRAGMA cache_size = -262144"_s << u"PRAGMA temp_store = MEMORY"_s;
    QSqlQuery q(cn);
    for (const QString &sql : std::as_const(statements))
        q.exec(sql);
}

bool checkPages(const QSqlDatabase &cn, bool full, QStringList &findings, QSqlError &error)
{
    findings.clear();
    if (isServer(cn)) {
        findings << u"ok"_s;
        return true;
    }
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    if (!q.exec(full ? u"PRAGMA integrity_check"_s : u"PRAGMA quick_check"_s)) {
        error = q.lastError();
        return false;
    }
    while (q.next())
        findings << q.value(0).toString();
    error = q.lastError();
    return true;
}

QStringList unitBeginStatements(const QSqlDatabase &cn)
{
    if (kindOf(cn) == Kind::Sqlite)
        return {u"BEGIN IMMEDIATE"_s};
    return {u"BEGIN"_s, u"SELECT pg_advisory_xact_lock("_s + QString::number(kWriteUnitLockKey) + u')'};
}

QVariant insertedKey(const QSqlDatabase &cn, const QSqlQuery &q)
{
    if (kindOf(cn) == Kind::Sqlite)
        return q.lastInsertId();
    // The identity column's sequence was the last one this session drew from.
    QSqlQuery last(cn);
    if (!last.exec(u"SELECT lastval()"_s) || !last.next())
        return {};
    return last.value(0);
}

QString likeOperator(const QSqlDatabase &cn)
{
    return kindOf(cn) == Kind::Server ? u"ILIKE"_s : u"LIKE"_s;
}

Fault faultOf(const QSqlError &error)
{
    if (!error.isValid())
        return Fault::None;
    const QString native = error.nativeErrorCode();
    if (native.size() == 5)
        return faultFromSqlstate(native);
    bool numeric = false;
    const int code = native.toInt(&numeric);
    if (!numeric) {
        if (native.isEmpty())
            return faultFromServerText(error.databaseText() + u' ' + error.driverText());
        return Fault::Other;
    }
    const QString text = error.databaseText();
    switch (code) {
    case kConstraintForeignKey:
        return Fault::ForeignKey;
    case kConstraintUnique:
    case kConstraintPrimaryKey:
        return Fault::Unique;
    default:
        break;
    }
    switch (code & 0xFF) {
    case kSqliteError:
        return isSqliteSyntaxText(text) ? Fault::Syntax : Fault::Other;
    case kSqliteConstraint:
        if (text.contains(u"FOREIGN KEY"_s))
            return Fault::ForeignKey;
        if (text.contains(u"UNIQUE"_s))
            return Fault::Unique;
        return Fault::Other;
    case kSqliteBusy:
    case kSqliteLocked:
        return Fault::Busy;
    case kSqliteReadOnly:
        return Fault::ReadOnly;
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        return Fault::Corrupt;
    default:
        return Fault::Other;
    }
}

QString engineMessage(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    text = text.section(u'\n', 0, 0).trimmed();
    // A server's errors carry their SQLSTATE (five characters) and put the
    // severity before the message.
    if (error.nativeErrorCode().size() == 5) {
        static const QRegularExpression severity(uR"(^[^\s:]+:  )"_s);
        text.remove(severity);
    }
    return text;
}

int sqliteCode(const QSqlError &error)
{
    const QString native = error.nativeErrorCode();
    if (native.size() != 5) {
        bool ok = false;
        const int code = native.toInt(&ok);
        return ok ? code : -1;
    }
    switch (faultFromSqlstate(native)) {
    case Fault::Syntax:
        return kSqliteError;
    case Fault::ForeignKey:
        return kConstraintForeignKey;
    case Fault::Unique:
        return kConstraintUnique;
    case Fault::Busy:
        return kSqliteBusy;
    case Fault::ReadOnly:
        return kSqliteReadOnly;
    case Fault::Corrupt:
        return kSqliteCorrupt;
    default:
        break;
    }
    if (native.startsWith(u"23"_s))
        return kSqliteConstraint;
    return -1;
}

bool reconnect(QSqlDatabase &cn)
{
    if (kindOf(cn) == Kind::Sqlite)
        return cn.isOpen();
    cn.close();
    endSession(cn.connectionName());
    if (!cn.open()) {
        ServerOutage::instance().reopenFailed(openFault(cn.lastError()));
        return false;
    }
    ErrInfo err;
    if (!setUpSession(cn, err)) {
        // A session that could not be set up is none: closed, it stays a
        // closed server connection, opened again by the next unit or read.
        cn.close();
        return false;
    }
    ServerOutage::instance().connectionOpened();
    return true;
}

bool isClosedServerConnection(const QSqlDatabase &cn)
{
    return cn.isValid() && !cn.isOpen() && kindOf(cn) == Kind::Server && !cn.hostName().isEmpty();
}

bool ensureOpen(QSqlDatabase &cn)
{
    if (cn.isOpen())
        return true;
    if (!isClosedServerConnection(cn))
        return false;
    return reconnect(cn);
}

}
