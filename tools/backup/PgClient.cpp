/*
 * Finds pg_dump and pg_restore, builds their command lines and environment, and runs them.
 * connectionString quotes each value into libpq's keyword form; the dump and restore argument
 * lists embed it. environment drops inherited PG variables, so only the given address and password
 * file apply. run locates the program, starts it with no input, waits, optionally calling a watch
 * callback between short waits, and returns its output, trimmed error text and exit code.
 */
#include "tools/backup/PgClient.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QVersionNumber>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One value of a libpq connection string.
QString quoted(const QString &value)
{
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash added for a quote. Example: O'Neil becomes 'O\'Neil'.
    QString out = value;
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u'\'', u"\\'"_s);
    return u'\'' + out + u'\'';
}

// Seconds, as libpq's connect_timeout expects.
constexpr int kConnectTimeoutSeconds = 10;

}

QStringList PgClient::defaultSearchFolders()
{
    QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as version numbers, not text, so a folder named 15 comes before one named 9.6,
    // which a descending text sort would put first.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    QStringList folders;
    for (const QString &v : versions)
        folders << u"/usr/lib/postgresql/"_s + v + u"/bin"_s;
    // PATH comes last, so a versioned PostgreSQL bin folder takes precedence over whatever PATH
    // finds first.
    folders += qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    return folders;
}

QString PgClient::locate(const QString &program, const QStringList &folders)
{
    // The first folder holding an executable file of that name wins; an empty string means none
    // did.
    for (const QString &folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString PgClient::missingText(const QString &program)
{
    return program + u" 프로그램이 없어 서버의 데이터베이스를 백업하거나 복구할 수 없습니다.\r\n"_s
                     u"이 컴퓨터에 postgresql-client-15 패키지를 설치한 뒤 다시 시도하세요.\r\n"_s
                     u"(sudo apt-get install postgresql-client-15)"_s;
}

QString PgClient::connectionString(const DbEngine::ServerAddress &address, const QString &sessionName)
{
    QStringList parts = {u"host="_s + quoted(address.host), u"port="_s + quoted(QString::number(address.port)),
                         u"dbname="_s + quoted(address.database),
                         u"connect_timeout="_s + QString::number(kConnectTimeoutSeconds),
                         DbEngine::kServerSecurity.join(u' ')};
    // Without a role, libpq's default user applies.
    if (!address.role.isEmpty())
        parts << u"user="_s + quoted(address.role);
    if (!sessionName.isEmpty())
        parts << u"application_name="_s + quoted(sessionName);
    return parts.join(u' ');
}

QStringList PgClient::dumpArguments(const DbEngine::ServerAddress &address, const QString &file, int lockWaitMs)
{
    // --no-password makes pg_dump fail rather than wait for a password typed at a prompt.
    QStringList args = {u"--format=custom"_s, u"--compress=0"_s, u"--no-password"_s};
    // Zero or less leaves no lock-wait option, so pg_dump waits for locks without a limit.
    if (lockWaitMs > 0)
        args << u"--lock-wait-timeout="_s + QString::number(lockWaitMs);
    return args + QStringList{u"--file="_s + file, u"--dbname="_s + connectionString(address)};
}

QStringList PgClient::restoreArguments(const DbEngine::ServerAddress &address, const QString &file,
                                       const QString &sessionName)
{
    // One transaction with exit-on-error: any error rolls back the whole restore. --clean with
    // --if-exists drops objects before recreating them without failing on absent ones; the --
    // keeps a file name starting with a dash from being read as an option.
    return {u"--single-transaction"_s, u"--exit-on-error"_s, u"--clean"_s, u"--if-exists"_s,
            u"--no-owner"_s, u"--no-privileges"_s, u"--no-password"_s,
            u"--dbname="_s + connectionString(address, sessionName), u"--"_s, file};
}

QStringList PgClient::listArguments(const QString &file)
{
    return {u"--list"_s, u"--"_s, file};
}

QStringList PgClient::tableDataArguments(const QString &file, const QString &table)
{
    // --file=- sends the table's data to standard output, which run collects in output.
    return {u"--data-only"_s, u"--table="_s + table, u"--file=-"_s, u"--"_s, file};
}

QProcessEnvironment PgClient::environment(const DbEngine::ServerAddress &address)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited PG variables are removed so they cannot override the connection string.
    for (const QString &key : env.keys()) {
        if (key.startsWith(u"PG"_s))
            env.remove(key);
    }
    // Without a file named, libpq's own default (~/.pgpass) serves, as for
    // the program's connection.
    if (!address.passwordFile.isEmpty())
        env.insert(u"PGPASSFILE"_s, address.passwordFile);
    // The programs' own messages in one language, for telling their faults apart.
    env.insert(u"LC_MESSAGES"_s, u"C"_s);
    // LC_ALL and LANGUAGE take precedence over LC_MESSAGES in gettext, so they are removed for the
    // C messages to apply.
    env.remove(u"LC_ALL"_s);
    env.remove(u"LANGUAGE"_s);
    return env;
}

PgClient::PgClient()
    : m_folders(defaultSearchFolders())
{
}

PgClient::Result PgClient::run(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment, const std::function<void()> &watch) const
{
    Result r;
    const QString file = path(program);
    // With no program found, the default Result comes back with started still false.
    if (file.isEmpty())
        return r;
    QProcess p;
    p.setProcessEnvironment(environment);
    // Standard input on the null device, so a program asking for input gets end of file instead of
    // waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(file, arguments);
    if (!p.waitForStarted()) {
        r.errors = p.errorString();
        return r;
    }
    r.started = true;
    // With a watch callback, waits 100 ms at a time and calls it between waits; without one,
    // blocks until the process ends.
    while (!p.waitForFinished(watch ? 100 : -1)) {
        // A wait can return false once the process has already stopped; the loop ends then instead
        // of spinning.
        if (p.state() == QProcess::NotRunning)
            break;
        if (watch)
            watch();
    }
    r.output = p.readAllStandardOutput();
    r.errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // A crash gives -1, so only a normal exit reports the program's own code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}
