#include "tools/ServerSetup.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace ServerSetup {

namespace {

constexpr int kScramIterations = 4096;

QString beginMarker(const QString &database)
{
    return u"# nuribit "_s + database + u" begin (nuribit-setup)"_s;
}

QString endMarker(const QString &database)
{
    return u"# nuribit "_s + database + u" end"_s;
}

// The address part of a network with its host bits cleared.
QString networkOf(const sockaddr *addr, const sockaddr *mask)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (addr->sa_family == AF_INET) {
        in_addr a = reinterpret_cast<const sockaddr_in *>(addr)->sin_addr;
        const in_addr m = reinterpret_cast<const sockaddr_in *>(mask)->sin_addr;
        a.s_addr &= m.s_addr;
        inet_ntop(AF_INET, &a, text, sizeof text);
        return QString::fromLatin1(text) + u'/' + QString::number(__builtin_popcount(ntohl(m.s_addr)));
    }
    in6_addr a = reinterpret_cast<const sockaddr_in6 *>(addr)->sin6_addr;
    const in6_addr m = reinterpret_cast<const sockaddr_in6 *>(mask)->sin6_addr;
    int bits = 0;
    for (int i = 0; i < 16; ++i) {
        a.s6_addr[i] &= m.s6_addr[i];
        bits += __builtin_popcount(m.s6_addr[i]);
    }
    inet_ntop(AF_INET6, &a, text, sizeof text);
    return QString::fromLatin1(text) + u'/' + QString::number(bits);
}

bool run(const QString &program, const QStringList &args, const QByteArray &input, QString *output, QString *error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = program + u": "_s + p.errorString();
        return false;
    }
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (output)
        *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + u": "_s + QString::fromUtf8(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

struct Cluster {
    QString version;
    QString name;
    int port = 0;
};

// The first cluster pg_lsclusters lists, started when it is down; one is
// made when there is none.
bool findCluster(Cluster &c, QTextStream &log, QString *error)
{
    QString out;
    if (!run(u"pg_lsclusters"_s, {u"-h"_s}, {}, &out, error))
        return false;
    QStringList fields = out.split(u'\n', Qt::SkipEmptyParts).value(0).split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 3) {
        const QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                               QDir::Name);
        if (versions.isEmpty()) {
            if (error)
                *error = u"PostgreSQL 서버가 설치되어 있지 않습니다 (scripts/install-deps --server)."_s;
            return false;
        }
        log << u"클러스터를 만듭니다: "_s << versions.last() << u"/main\n"_s;
        log.flush();
        if (!run(u"pg_createcluster"_s, {versions.last(), u"main"_s, u"--start"_s}, {}, nullptr, error)
            || !run(u"pg_lsclusters"_s, {u"-h"_s}, {}, &out, error))
            return false;
        fields = out.split(u'\n', Qt::SkipEmptyParts).value(0).split(u' ', Qt::SkipEmptyParts);
    }
    if (fields.size() < 3) {
        if (error)
            *error = u"PostgreSQL 클러스터를 찾을 수 없습니다."_s;
        return false;
    }
    c = {fields[0], fields[1], fields[2].toInt()};
    // A cluster that is installed but stopped (after a restart of a machine
    // that does not start it, or stopped by hand) is started: the role and
    // the database are made through it.
    if (fields.value(3) != u"online"_s) {
        log << u"클러스터를 시작합니다: "_s << c.version << u'/' << c.name << u'\n';
        log.flush();
        if (!run(u"pg_ctlcluster"_s, {c.version, c.name, u"start"_s}, {}, nullptr, error))
            return false;
    }
    return true;
}

}

bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(u"^[a-z_][a-z0-9_]{0,62}$"_s);
    return plain.match(name).hasMatch();
}

QString scramVerifier(const QString &password, const QByteArray &givenSalt)
{
    QByteArray salt = givenSalt;
    if (salt.isEmpty()) {
        salt.resize(16);
        if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
            return {};
    }
    const QByteArray pw = password.normalized(QString::NormalizationForm_KC).toUtf8();
    QByteArray salted(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), kScramIterations, EVP_sha256(), int(salted.size()),
                          reinterpret_cast<unsigned char *>(salted.data()))
        != 1)
        return {};
    const QByteArray clientKey =
        QMessageAuthenticationCode::hash("Client Key", salted, QCryptographicHash::Sha256);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey =
        QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha256);
    return u"SCRAM-SHA-256$"_s + QString::number(kScramIterations) + u':' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(storedKey.toBase64()) + u':' + QString::fromLatin1(serverKey.toBase64());
}

QStringList localNetworks()
{
    QStringList networks;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {u"127.0.0.1/32"_s, u"::1/128"_s};
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask
            || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6))
            continue;
        if (i->ifa_addr->sa_family == AF_INET6
            && IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6 *>(i->ifa_addr)->sin6_addr))
            continue;
        const QString net = networkOf(i->ifa_addr, i->ifa_netmask);
        if (!networks.contains(net))
            networks << net;
    }
    freeifaddrs(list);
    return networks;
}

QString hbaWithShopRules(const QString &hba, const QString &database, const QString &role,
                         const QStringList &networks)
{
    QStringList lines = hba.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // An earlier block of this database goes.
    const int begin = lines.indexOf(beginMarker(database));
    const int end = lines.indexOf(endMarker(database));
    if (begin >= 0 && end > begin)
        lines.remove(begin, end - begin + 1);
    QStringList block{beginMarker(database)};
    for (const QString &net : networks)
        block << u"host    "_s + database + u"    "_s + role + u"    "_s + net + u"    scram-sha-256"_s;
    block << endMarker(database);
    int first = 0;
    while (first < lines.size()
           && (lines[first].trimmed().isEmpty() || lines[first].trimmed().startsWith(u'#')))
        ++first;
    for (int i = 0; i < block.size(); ++i)
        lines.insert(first + i, block[i]);
    return lines.join(u'\n') + u'\n';
}

QString roleAndDatabaseScript(const QString &database, const QString &role, const QString &verifier)
{
    // The names are plain (isPlainName); the verifier is base64 with '$',
    // ':' and '='.
    return u"\\set ON_ERROR_STOP on\n"_s
           u"SELECT 'CREATE ROLE "_s + role + u" LOGIN' WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '"_s
           + role + u"')\\gexec\n"_s
           u"ALTER ROLE "_s + role + u" LOGIN PASSWORD '"_s + verifier + u"';\n"_s
           u"SELECT 'CREATE DATABASE "_s + database + u" OWNER "_s + role
           + u" TEMPLATE template0 ENCODING ''UTF8'' LC_COLLATE ''C'' LC_CTYPE ''C''' "_s
             u"WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '"_s
           + database + u"')\\gexec\n"_s
           u"ALTER SYSTEM SET listen_addresses = '*';\n"_s
           u"ALTER SYSTEM SET password_encryption = 'scram-sha-256';\n"_s;
}

bool runRoleAndDatabase(const PsqlRunner &psql, const Options &options, QString *error)
{
    if (!isPlainName(options.database) || !isPlainName(options.role)) {
        if (error)
            *error = u"데이터베이스와 역할 이름은 영문 소문자, 숫자, _ 로만 씁니다."_s;
        return false;
    }
    if (options.password.isEmpty()) {
        if (error)
            *error = u"암호가 없습니다."_s;
        return false;
    }
    const QString verifier = scramVerifier(options.password);
    if (verifier.isEmpty()) {
        if (error)
            *error = u"암호 기록을 만들 수 없습니다."_s;
        return false;
    }
    return psql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-f"_s, u"-"_s},
                roleAndDatabaseScript(options.database, options.role, verifier).toUtf8(), nullptr, error);
}

bool makeServer(const Options &options, QTextStream &log, QString *error)
{
    Cluster cluster;
    if (!findCluster(cluster, log, error))
        return false;
    log << u"클러스터: "_s << cluster.version << u'/' << cluster.name << u", 포트 "_s << cluster.port << u'\n';
    const PsqlRunner asServer = [&](const QStringList &args, const QByteArray &input, QString *output,
                                    QString *err) {
        return run(u"runuser"_s,
                   QStringList{u"-u"_s, u"postgres"_s, u"--"_s, u"psql"_s, u"-p"_s, QString::number(cluster.port)}
                       + args,
                   input, output, err);
    };
    if (!runRoleAndDatabase(asServer, options, error))
        return false;
    log << u"역할 "_s << options.role << u", 데이터베이스 "_s << options.database << u" 준비됨\n"_s;

    QString hbaFile;
    if (!asServer({u"-X"_s, u"-A"_s, u"-t"_s, u"-c"_s, u"SHOW hba_file"_s}, {}, &hbaFile, error))
        return false;
    hbaFile = hbaFile.trimmed();
    QFile in(hbaFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"접근 규칙 파일을 읽을 수 없습니다: "_s + hbaFile;
        return false;
    }
    const QString old = QString::fromUtf8(in.readAll());
    in.close();
    const QStringList networks = options.networks.isEmpty() ? localNetworks() : options.networks;
    QSaveFile out(hbaFile);
    const QFileDevice::Permissions permissions = QFile(hbaFile).permissions();
    if (!out.open(QIODevice::WriteOnly)
        || out.write(hbaWithShopRules(old, options.database, options.role, networks).toUtf8()) < 0
        || !out.commit()) {
        if (error)
            *error = u"접근 규칙 파일을 쓸 수 없습니다: "_s + hbaFile;
        return false;
    }
    QFile::setPermissions(hbaFile, permissions);
    // QSaveFile made a new file (owned by root): the server must read it.
    run(u"chown"_s, {u"postgres:postgres"_s, hbaFile}, {}, nullptr, nullptr);
    log << u"접근 규칙 ("_s << hbaFile << u"): "_s << networks.join(u", "_s) << u'\n';

    if (!run(u"pg_ctlcluster"_s, {cluster.version, cluster.name, u"restart"_s}, {}, nullptr, error))
        return false;
    log << u"서버를 다시 시작했습니다. 포트 "_s << cluster.port << u'\n';
    return true;
}

}
