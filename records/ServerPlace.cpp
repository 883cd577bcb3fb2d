/*
 * Handles where a network workstation finds its database server. parse turns typed text into a
 * DbEngine::ServerAddress, and format writes one back. writePasswordFile writes one escaped
 * password-file line through QSaveFile; keepPasswordFile calls it only once canLogIn has passed.
 * testConnection and canLogIn both run through withPassword, which puts a typed password into a
 * temporary file and hands the address to a connect callback: checkDatabase (open, then recognise
 * the main database) or a bare openServer. workstationServer picks the client's stored address
 * when CSType reads as 1, and otherwise the install's server.
 */
#include "records/ServerPlace.h"

#include "platform/InstallSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramTitle.h"
#include "platform/Registry.h"

#include <QFile>
#include <QSaveFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ServerPlace {

namespace {

// One field of a password-file line: backslash and colon escaped.
QString passFileField(const QString &value)
{
    QString out = value;
    // Backslashes are doubled before colons are escaped, so the backslash added for a colon is not
    // doubled again: a:b\c becomes a\:b\\c.
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u':', u"\\:"_s);
    return out;
}

}

std::optional<DbEngine::ServerAddress> parse(const QString &text)
{
    // Anchored at both ends, so any character outside the four parts fails the match. A host is
    // either bracketed hex digits, colons and dots, or a name that starts with a letter or digit.
    static const QRegularExpression form(
        u"^(?:([A-Za-z_][A-Za-z0-9_$-]{0,62})@)?"      // role
        u"(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9.-]*)"  // host
        u"(?::([0-9]{1,5}))?"                             // port
        u"(?:/([A-Za-z_][A-Za-z0-9_$-]{0,62}))?$"_s);      // database
    // Blanks around the text are dropped; blanks inside still fail the match.
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    DbEngine::ServerAddress a;
    a.role = m.captured(1).isEmpty() ? kDefaultRole : m.captured(1);
    a.host = m.captured(2);
    // The brackets are stripped from the host: [fe80::1] is stored as fe80::1.
    if (a.host.startsWith(u'['))
        a.host = a.host.mid(1, a.host.size() - 2);
    if (!m.captured(3).isEmpty()) {
        // Five digits allow up to 99999, so the range is checked here: 70000 gives nothing.
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
        // Without a port, a.port keeps the value ServerAddress starts with.
        a.port = port;
    }
    a.database = m.captured(4).isEmpty() ? kDefaultDatabase : m.captured(4);
    return a;
}

QString format(const DbEngine::ServerAddress &address)
{
    // A host with a colon is put back in brackets so parse reads it again: role nuribit, host
    // fe80::1, port 5432, database nuribit gives nuribit@[fe80::1]:5432/nuribit.
    const QString host = address.host.contains(u':') ? u'[' + address.host + u']' : address.host;
    return address.role + u'@' + host + u':' + QString::number(address.port) + u'/' + address.database;
}

QString clientPasswordFile()
{
    return ProgramPath(u"server.pgpass"_s);
}

bool writePasswordFile(const QString &file, const DbEngine::ServerAddress &address, const QString &password,
                       QString *error)
{
    // The file is read line by line, so a line break would split the entry in two.
    if (password.contains(u'\n') || password.contains(u'\r')) {
        if (error)
            *error = u"암호에 줄바꿈을 넣을 수 없습니다."_s;
        return false;
    }
    QSaveFile f(file);
    // Owner-only before the password goes in; libpq ignores a password file
    // that others can read.
    const QString line = passFileField(address.host) + u':' + QString::number(address.port) + u':'
                         + passFileField(address.database) + u':' + passFileField(address.role) + u':'
                         + passFileField(password) + u'\n';
    const QByteArray bytes = line.toUtf8();
    // The chain stops at the first failure, before commit, and QSaveFile then leaves any earlier
    // file as it was.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = u"암호 파일을 쓸 수 없습니다: "_s + file;
        return false;
    }
    return true;
}

bool storeClientSetup(const QString &serverText, const QString &reached, const QString &terminal)
{
    const QString section = u"환경설정"_s;
    // The && stops at the first failed save, and CSType is written last, so the workstation is
    // marked a client only after its address, server and terminal are stored.
    return SaveSetting(kAppTitle, section, u"네트웍경로"_s, serverText.trimmed())
           && SaveSetting(kAppTitle, section, u"네트웍드라이브"_s, reached)
           && SaveSetting(kAppTitle, section, u"단말기번호"_s, terminal)
           && SaveSetting(kAppTitle, section, u"CSType"_s, u"1"_s);
}

DbEngine::ServerAddress workstationServer()
{
    const QString csType = GetSetting(kAppTitle, u"환경설정"_s, u"CSType"_s, u"0"_s).trimmed();
    // CSType is read as a number: 1 or 1.0 make a client; text that is no number reads as 0 and
    // does not.
    if (csType.toDouble() >= 0.5 && csType.toDouble() < 1.5) {
        const std::optional<DbEngine::ServerAddress> client =
            parse(GetSetting(kAppTitle, u"환경설정"_s, u"네트웍경로"_s));
        // A stored address that parse rejects gives an empty, default-built address.
        if (!client)
            return {};
        DbEngine::ServerAddress a = *client;
        a.passwordFile = clientPasswordFile();
        return a;
    }
    return InstallSettings::server();
}

}

#include "records/modSchema.h"

#include <QDir>
#include <QTemporaryFile>

#include <functional>

namespace ServerPlace {

namespace {

// What connects with address and password (address's own password file
// when password is empty): the password goes only into a temporary
// owner-only file, removed when connect returns. connect tells why the
// server did not let it in (fault).
bool withPassword(const DbEngine::ServerAddress &address, const QString &password, QString *problem,
                  DbEngine::Fault *fault,
                  const std::function<bool(const DbEngine::ServerAddress &, DbEngine::Fault *)> &connect)
{
    // fault is reset to None at once, so an early return leaves no stale refusal.
    DbEngine::Fault why = DbEngine::Fault::None;
    if (fault)
        *fault = why;
    DbEngine::ServerAddress a = address;
    // QTemporaryFile removes its file when withPassword returns, after connect has run.
    QTemporaryFile passFile(QDir::temp().filePath(u"nuribit-server-test-XXXXXX.pgpass"_s));
    if (!password.isEmpty()) {
        if (!passFile.open()) {
            if (problem)
                *problem = u"암호 파일을 쓸 수 없습니다."_s;
            return false;
        }
        // Opened only to claim a unique name; closed before writePasswordFile writes that name
        // anew.
        passFile.close();
        if (!writePasswordFile(passFile.fileName(), a, password, problem))
            return false;
        // With an empty password, a keeps address's own passwordFile.
        a.passwordFile = passFile.fileName();
    }
    const bool connected = connect(a, &why);
    if (fault)
        *fault = why;
    if (connected)
        return true;
    // Refused: the password given, not a file of the installation.
    if (problem && !password.isEmpty() && why == DbEngine::Fault::WrongPassword)
        *problem = typedPasswordRefused();
    return false;
}

}

QString typedPasswordRefused()
{
    return u"입력한 접속 암호가 올바르지 않습니다. 서버를 설정할 때 정한 접속 암호를 확인하세요."_s;
}

bool testConnection(const DbEngine::ServerAddress &address, const QString &password, QString *problem,
                    DbEngine::Fault *fault)
{
    return withPassword(address, password, problem, fault,
                        [&](const DbEngine::ServerAddress &a, DbEngine::Fault *why) {
                            // The test does not ask for a version, so nullptr is passed.
                            return checkDatabase(a, nullptr, problem, why);
                        });
}

bool canLogIn(const DbEngine::ServerAddress &address, const QString &password, QString *problem,
              DbEngine::Fault *fault)
{
    // Only openServer is run, with no schema recognition, so an empty database passes.
    return withPassword(address, password, problem, fault, [&](const DbEngine::ServerAddress &a, DbEngine::Fault *why) {
        const QString name = u"server-login-test"_s;
        bool ok = false;
        {
            QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
            ErrInfo err;
            ok = DbEngine::openServer(cn, a, err, why);
            if (!ok && problem)
                *problem = err.description;
            cn.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    });
}

bool keepPasswordFile(const QString &file, const DbEngine::ServerAddress &address, const QString &password,
                      QString *problem, DbEngine::Fault *fault)
{
    // Short-circuit order: the file is written only after the server let the role in.
    return canLogIn(address, password, problem, fault) && writePasswordFile(file, address, password, problem);
}

bool checkDatabase(const DbEngine::ServerAddress &address, int *version, QString *problem, DbEngine::Fault *fault)
{
    // Cleared so a success leaves no text from an earlier call.
    if (problem)
        problem->clear();
    const QString name = u"server-connection-test"_s;
    bool ok = false;
    {
        QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
        ErrInfo err;
        // recogniseMainDatabase runs only when openServer succeeded, and it fills version.
        ok = DbEngine::openServer(cn, address, err, fault) && Schema::recogniseMainDatabase(cn, version, &err);
        if (!ok && problem)
            *problem = err.description;
        cn.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}
