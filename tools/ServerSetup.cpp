#include "tools/ServerSetup.h"

#include "records/ServerPlace.h"
#include "tools/ServerCertificate.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <pwd.h>
#include <unistd.h>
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

// The environment of the server's tools: the caller's libpq variables
// (PGHOST, PGOPTIONS, PGPASSWORD, ...) would point psql elsewhere or change
// its session, so none of them is passed on.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList names = env.keys();
    for (const QString &name : names) {
        if (name.startsWith(u"PG"_s))
            env.remove(name);
    }
    return env;
}

// The system's folders of programs, searched whatever PATH the caller has
// (sudo, or a root shell, may lack the sbin folders).
const QStringList kSystemToolFolders = {u"/usr/local/sbin"_s, u"/usr/local/bin"_s, u"/usr/sbin"_s,
                                        u"/usr/bin"_s,       u"/sbin"_s,           u"/bin"_s};

// The server's tools the step runs, by their full paths.
struct Tools {
    QString lsclusters;
    QString createcluster;
    QString dropcluster;
    QString ctlcluster;
    QString runuser;
    QString psql;
};

// Finds every tool the step may run before it changes anything: a tool
// missing half-way would leave the cluster changed and the step undone.
bool findTools(const QStringList &folders, Tools &tools, QString *error)
{
    const QStringList where = folders.isEmpty() ? kSystemToolFolders : folders;
    QStringList missing;
    const auto find = [&](const QString &name, QString &path) {
        path = QStandardPaths::findExecutable(name, where);
        if (path.isEmpty())
            missing << name;
    };
    find(u"pg_lsclusters"_s, tools.lsclusters);
    find(u"pg_createcluster"_s, tools.createcluster);
    find(u"pg_dropcluster"_s, tools.dropcluster);
    find(u"pg_ctlcluster"_s, tools.ctlcluster);
    find(u"runuser"_s, tools.runuser);
    find(u"psql"_s, tools.psql);
    if (missing.isEmpty())
        return true;
    if (error)
        *error = u"서버 설정에 필요한 프로그램을 찾을 수 없습니다: "_s + missing.join(u", "_s) + u" ("_s
                 + where.join(u':') + u"에서 찾았습니다). PostgreSQL 서버(postgresql)와 util-linux 꾸러미가 "_s
                   u"설치되어 있는지 확인하세요. 아무것도 바꾸지 않았습니다."_s;
    return false;
}

bool run(const QString &program, const QStringList &args, const QByteArray &input, QString *output, QString *error)
{
    QProcess p;
    p.setProcessEnvironment(toolEnvironment());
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

// What the step did to the cluster before changing its settings: the
// state to put it back to when the step fails.
enum class ClusterChange { None, Started, Created };

// The first cluster pg_lsclusters lists, started when it is down; one is
// made when there is none. change says what was done to it (also when
// this fails after doing it).
bool findCluster(const Tools &tools, Cluster &c, ClusterChange &change, QTextStream &log, QString *error)
{
    change = ClusterChange::None;
    QString out;
    if (!run(tools.lsclusters, {u"-h"_s}, {}, &out, error))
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
        c.version = versions.last();
        c.name = u"main"_s;
        change = ClusterChange::Created;
        if (!run(tools.createcluster, {versions.last(), u"main"_s, u"--start"_s}, {}, nullptr, error)
            || !run(tools.lsclusters, {u"-h"_s}, {}, &out, error))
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
        if (change == ClusterChange::None)
            change = ClusterChange::Started;
        if (!run(tools.ctlcluster, {c.version, c.name, u"start"_s}, {}, nullptr, error))
            return false;
    }
    return true;
}

// Whether pg_lsclusters lists the cluster as running.
bool clusterOnline(const Tools &tools, const Cluster &c)
{
    QString out;
    if (!run(tools.lsclusters, {u"-h"_s}, {}, &out, nullptr))
        return true;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.value(0) == c.version && fields.value(1) == c.name)
            return fields.value(3) == u"online"_s;
    }
    return false;
}

// A step that failed leaves the cluster as it found it: one it started is
// stopped again, one it made is removed. What was done is added to error.
void leaveClusterAsFound(const Tools &tools, const Cluster &c, ClusterChange change, QString *error)
{
    QString why;
    QString said;
    if (change == ClusterChange::Started) {
        // A restart that failed has left it down already.
        said = run(tools.ctlcluster, {c.version, c.name, u"stop"_s}, {}, nullptr, &why) || !clusterOnline(tools, c)
                   ? u"시작했던 클러스터("_s + c.version + u'/' + c.name + u")를 다시 멈추었습니다."_s
                   : u"시작했던 클러스터("_s + c.version + u'/' + c.name + u")를 다시 멈추지 못했습니다: "_s + why;
    } else if (change == ClusterChange::Created) {
        said = run(tools.dropcluster, {c.version, c.name, u"--stop"_s}, {}, nullptr, &why)
                   ? u"새로 만들었던 클러스터("_s + c.version + u'/' + c.name + u")를 지웠습니다."_s
                   : u"새로 만들었던 클러스터("_s + c.version + u'/' + c.name + u")를 지우지 못했습니다: "_s + why;
    }
    if (error && !said.isEmpty())
        *error += u'\n' + said;
}

// The cluster's files this step reads or changes, as the server names them.
struct ServerFiles {
    QString hba;
    QString dataDirectory;
    QString autoConf;       // where ALTER SYSTEM writes
    bool ssl = false;
    QString certificate;    // absolute
    QString key;

    bool hasTls() const { return ssl && QFile::exists(certificate) && QFile::exists(key); }
};

bool readServerFiles(const PsqlRunner &psql, ServerFiles &files, QString *error)
{
    QString out;
    if (!psql({u"-X"_s, u"-A"_s, u"-t"_s, u"-c"_s,
               u"SELECT name, setting FROM pg_settings WHERE name IN "_s
               u"('hba_file', 'data_directory', 'ssl', 'ssl_cert_file', 'ssl_key_file')"_s},
              {}, &out, error))
        return false;
    QString cert;
    QString key;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = line.section(u'|', 0, 0).trimmed();
        const QString value = line.section(u'|', 1).trimmed();
        if (name == u"hba_file"_s)
            files.hba = value;
        else if (name == u"data_directory"_s)
            files.dataDirectory = value;
        else if (name == u"ssl"_s)
            files.ssl = value == u"on"_s;
        else if (name == u"ssl_cert_file"_s)
            cert = value;
        else if (name == u"ssl_key_file"_s)
            key = value;
    }
    if (files.hba.isEmpty() || files.dataDirectory.isEmpty()) {
        if (error)
            *error = u"서버의 설정 파일 위치를 읽을 수 없습니다."_s;
        return false;
    }
    const QDir data(files.dataDirectory);
    files.autoConf = data.absoluteFilePath(u"postgresql.auto.conf"_s);
    files.certificate = cert.isEmpty() ? QString() : data.absoluteFilePath(cert);
    files.key = key.isEmpty() ? QString() : data.absoluteFilePath(key);
    return true;
}

// A file of the server as it was, to put back.
struct KeptFile {
    QString path;
    bool existed = false;
    QString bytes;
    QFileDevice::Permissions permissions;
};

KeptFile keepFile(const QString &path)
{
    KeptFile kept;
    kept.path = path;
    QFile f(path);
    kept.existed = f.open(QIODevice::ReadOnly);
    if (kept.existed) {
        kept.bytes = QString::fromUtf8(f.readAll());
        kept.permissions = f.permissions();
    }
    return kept;
}

// Gives a file to the server's system user (when there is one and this
// runs as root; otherwise it stays as it is).
void ownedByServer(const QString &path)
{
    if (const passwd *server = getpwnam("postgres")) {
        const QByteArray native = QFile::encodeName(path);
        if (::chown(native.constData(), server->pw_uid, server->pw_gid) != 0) {
            // Not root (a test of the step): the file stays the caller's.
        }
    }
}

// Writes one of the server's files whole (never half) with its
// permissions, owned by the server's system user.
bool writeServerFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(permissions) || out.write(bytes) != bytes.size()
        || !out.commit())
        return false;
    // QSaveFile made a new file (owned by root): the server must read it.
    ownedByServer(path);
    return true;
}

void putBack(const KeptFile &kept)
{
    if (kept.existed)
        writeServerFile(kept.path, kept.bytes.toUtf8(), kept.permissions);
    else
        QFile::remove(kept.path);
}

QString quoted(const QString &value)
{
    QString out = value;
    out.replace(u'\'', u"''"_s);
    return u'\'' + out + u'\'';
}

// TLS on with the certificate and key given (paths as the server reads them).
QString tlsScript(const QString &certificate, const QString &key)
{
    return u"\\set ON_ERROR_STOP on\n"_s
           u"ALTER SYSTEM SET ssl_cert_file = "_s + quoted(certificate) + u";\n"_s
           u"ALTER SYSTEM SET ssl_key_file = "_s + quoted(key) + u";\n"_s
           u"ALTER SYSTEM SET ssl = on;\n"_s;
}

// The addresses of this machine's interfaces (link-local IPv6 left out).
QStringList localAddresses()
{
    QStringList addresses;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6))
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (i->ifa_addr->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr, text, sizeof text);
        } else {
            const in6_addr &a = reinterpret_cast<const sockaddr_in6 *>(i->ifa_addr)->sin6_addr;
            if (IN6_IS_ADDR_LINKLOCAL(&a))
                continue;
            inet_ntop(AF_INET6, &a, text, sizeof text);
        }
        const QString address = QString::fromLatin1(text);
        if (!addresses.contains(address))
            addresses << address;
    }
    freeifaddrs(list);
    return addresses;
}

// Whether address lies in network (both as networkAddress() reads them).
bool inNetwork(const QString &address, const QString &network)
{
    const QString bits = network.section(u'/', 1);
    const std::optional<QString> masked = networkAddress(address + u'/' + bits);
    return masked && *masked == network;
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

std::optional<QString> networkAddress(const QString &text)
{
    static const QRegularExpression form(u"^([0-9A-Fa-f:.]+)(?:/([0-9]{1,3}))?$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QByteArray address = m.captured(1).toLatin1();
    unsigned char bytes[16] = {};
    int family = AF_INET;
    int length = 4;
    if (inet_pton(AF_INET, address.constData(), bytes) != 1) {
        family = AF_INET6;
        length = 16;
        if (inet_pton(AF_INET6, address.constData(), bytes) != 1)
            return std::nullopt;
    }
    const int bits = m.captured(2).isEmpty() ? length * 8 : m.captured(2).toInt();
    if (bits > length * 8)
        return std::nullopt;
    for (int i = 0; i < length; ++i) {
        const int kept = std::clamp(bits - i * 8, 0, 8);
        bytes[i] &= static_cast<unsigned char>(0xFF00 >> kept);
    }
    char written[INET6_ADDRSTRLEN] = {};
    inet_ntop(family, bytes, written, sizeof written);
    return QString::fromLatin1(written) + u'/' + QString::number(bits);
}

QStringList shopRules(const QString &database, const QString &role, const QStringList &networks)
{
    QStringList rules;
    for (const QString &net : networks)
        rules << u"hostssl    "_s + database + u"    "_s + role + u"    "_s + net + u"    scram-sha-256"_s;
    // Nothing of the shop crosses the network in clear, whatever a later
    // rule of the file would allow.
    rules << u"hostnossl    "_s + database + u"    "_s + role + u"    all    reject"_s;
    return rules;
}

QString hbaWithShopRules(const QString &hba, const QString &database, const QString &role,
                         const QStringList &networks)
{
    QStringList lines = hba.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // An earlier block of this database goes; the new one takes its place.
    int at = -1;
    const int begin = lines.indexOf(beginMarker(database));
    const int end = lines.indexOf(endMarker(database));
    if (begin >= 0 && end > begin) {
        lines.remove(begin, end - begin + 1);
        at = begin;
    }
    const QStringList block = QStringList{beginMarker(database)} + shopRules(database, role, networks)
                              + QStringList{endMarker(database)};
    if (at < 0) {
        // Before the first rule, and before another shop's block (its
        // marker is a comment, but what follows it is that shop's).
        static const QRegularExpression shopBlock(u"^# nuribit \\S+ begin \\(nuribit-setup\\)$"_s);
        at = 0;
        while (at < lines.size() && !shopBlock.match(lines[at]).hasMatch()
               && (lines[at].trimmed().isEmpty() || lines[at].trimmed().startsWith(u'#')))
            ++at;
    }
    for (int i = 0; i < block.size(); ++i)
        lines.insert(at + i, block[i]);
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

QStringList shopsServedBy(const QString &hba, const QString &role)
{
    static const QRegularExpression begin(u"^# nuribit (\\S+) begin \\(nuribit-setup\\)$"_s);
    QStringList shops;
    QString inside;
    for (const QString &line : hba.split(u'\n')) {
        const QRegularExpressionMatch m = begin.match(line);
        if (m.hasMatch()) {
            inside = m.captured(1);
            continue;
        }
        if (inside.isEmpty())
            continue;
        if (line == endMarker(inside)) {
            inside.clear();
            continue;
        }
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 3 && fields[0] == u"hostssl"_s && fields[1] == inside && fields[2] == role
            && !shops.contains(inside))
            shops << inside;
    }
    return shops;
}

QString roleOfAnotherShopText(const QString &role, const QString &database, const QString &other)
{
    return u"역할 "_s + role + u" 은(는) 이미 다른 데이터베이스 "_s + other
           + u" 의 역할이어서 그 암호를 바꾸지 않았습니다 (바꾸면 "_s + other
           + u" 을(를) 쓰는 컴퓨터가 모두 접속하지 못합니다).\n데이터베이스 "_s + database
           + u" 에는 --role 로 그 데이터베이스만의 역할 이름을 주세요 (예: --database "_s + database + u" --role "_s
           + database + u"). 아무것도 바꾸지 않았습니다."_s;
}

bool runRoleAndDatabase(const PsqlRunner &psql, const Options &options, QString *error)
{
    if (!checkOptions(options, nullptr, error))
        return false;
    // A role that owns another database (another shop's) keeps its
    // password: the set-up gives a password only to the role of this shop.
    QString owned;
    if (!psql({u"-X"_s, u"-A"_s, u"-t"_s, u"-d"_s, u"postgres"_s, u"-c"_s,
               u"SELECT d.datname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba WHERE r.rolname = '"_s
                   + options.role + u"' AND d.datname <> '"_s + options.database + u"' ORDER BY d.datname"_s},
              {}, &owned, error))
        return false;
    const QStringList others = owned.split(u'\n', Qt::SkipEmptyParts);
    if (!others.isEmpty()) {
        if (error)
            *error = roleOfAnotherShopText(options.role, options.database, others.first().trimmed());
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

bool checkOptions(const Options &options, QStringList *networks, QString *error, QStringList *notes)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isPlainName(options.database) || !isPlainName(options.role))
        return refuse(u"데이터베이스와 역할 이름은 영문 소문자, 숫자, _ 로만 씁니다."_s);
    if (options.password.isEmpty())
        return refuse(u"암호가 없습니다."_s);
    QStringList checked;
    for (const QString &given : options.networks) {
        const std::optional<QString> net = networkAddress(given);
        if (!net)
            return refuse(u"네트워크 주소가 올바르지 않습니다: \""_s + given
                          + u"\"\n--network 에는 192.168.0.0/24 나 fd00::/64 같은 네트워크 주소만 씁니다. "_s
                            u"아무것도 바꾸지 않았습니다."_s);
        // Every address there is (0.0.0.0/0, ::/0) lets anyone anywhere try
        // the role's password: only when the shop says it means it.
        if (net->endsWith(u"/0"_s) && !options.everyAddress)
            return refuse(u"--network "_s + given
                          + u" 은(는) 인터넷의 모든 주소입니다: 가게 밖 어디서나 이 데이터베이스에 접속을 "_s
                            u"시도할 수 있습니다.\n가게의 네트워크(예: 192.168.0.0/24)를 주거나, 정말 모든 주소에 "_s
                            u"열려면 --allow-every-address 를 함께 주세요. 아무것도 바꾸지 않았습니다."_s);
        // An address with host bits under its prefix names its whole
        // network: the shop is told that it was widened.
        const QString host = given.section(u'/', 0, 0);
        const std::optional<QString> alone = networkAddress(host);
        if (notes && alone && alone->section(u'/', 0, 0) != net->section(u'/', 0, 0))
            *notes << u"참고: "_s + given + u" 은(는) 네트워크 "_s + *net
                          + u" 로 넓혀 적었습니다 (이 네트워크의 모든 주소가 접속할 수 있습니다)."_s;
        if (!checked.contains(*net))
            checked << *net;
    }
    if (networks)
        *networks = checked.isEmpty() ? localNetworks() : checked;
    return true;
}

QStringList clientAddresses(const QStringList &networks)
{
    QStringList inside;
    QStringList loopback;
    for (const QString &address : localAddresses()) {
        const bool ruled = std::any_of(networks.cbegin(), networks.cend(),
                                       [&](const QString &net) { return inNetwork(address, net); });
        if (!ruled)
            continue;
        const bool isLoopback = address.startsWith(u"127."_s) || address == u"::1"_s;
        (isLoopback ? loopback : inside) << address;
    }
    return inside.isEmpty() ? loopback : inside;
}

namespace {

// The step on a cluster that is running (change: what findCluster did to
// it): the role and database, TLS, the access rules and the restart. A
// cluster that does not restart with the changes gets its files back, and
// is started again when it was running before the step.
bool configureCluster(const Tools &tools, const Options &options, const QStringList &networks,
                      const QStringList &notes, const Cluster &cluster, ClusterChange change, QTextStream &log,
                      QString *error)
{
    const PsqlRunner asServer = [&](const QStringList &args, const QByteArray &input, QString *output,
                                    QString *err) {
        return run(tools.runuser,
                   QStringList{u"-u"_s, u"postgres"_s, u"--"_s, tools.psql, u"-p"_s, QString::number(cluster.port)}
                       + args,
                   input, output, err);
    };
    ServerFiles files;
    if (!readServerFiles(asServer, files, error))
        return false;

    // The files this step changes, as they are now: put back when the
    // server does not start with the changes.
    const QList<KeptFile> kept{keepFile(files.hba), keepFile(files.autoConf)};
    QStringList made;
    const auto undo = [&] {
        for (const KeptFile &f : kept)
            putBack(f);
        for (const QString &file : made)
            QFile::remove(file);
    };

    // A role that another shop's rules let in keeps its password too.
    const QStringList served = shopsServedBy(kept[0].bytes, options.role);
    for (const QString &other : served) {
        if (other != options.database) {
            if (error)
                *error = roleOfAnotherShopText(options.role, options.database, other);
            return false;
        }
    }
    if (!runRoleAndDatabase(asServer, options, error)) {
        undo();
        return false;
    }
    log << u"역할 "_s << options.role << u", 데이터베이스 "_s << options.database << u" 준비됨\n"_s;

    // Every connection to the shop's database is encrypted: a cluster
    // without a certificate of its own gets one made for this machine.
    QString certificate = files.certificate;
    QString key = files.key;
    if (!files.hasTls()) {
        ServerCertificate::Pair pair;
        if (!ServerCertificate::make(QSysInfo::machineHostName(), pair, error)
            || !ServerCertificate::write(pair, files.dataDirectory, u"nuribit-server"_s, &certificate, &key,
                                         error)) {
            undo();
            return false;
        }
        made << certificate << key;
        ownedByServer(certificate);
        ownedByServer(key);
        log << u"서버 인증서를 만들었습니다: "_s << certificate << u'\n';
    }
    if (!asServer({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-f"_s, u"-"_s},
                  tlsScript(certificate, key).toUtf8(), nullptr, error)) {
        undo();
        return false;
    }
    log << u"암호화 접속(TLS)을 켰습니다.\n"_s;

    const QFileDevice::Permissions permissions = QFile(files.hba).permissions();
    if (!writeServerFile(files.hba, hbaWithShopRules(kept[0].bytes, options.database, options.role, networks)
                                        .toUtf8(),
                         permissions)) {
        undo();
        if (error)
            *error = u"접근 규칙 파일을 쓸 수 없습니다: "_s + files.hba;
        return false;
    }
    log << u"접근 규칙을 썼습니다 ("_s << files.hba << u"):\n"_s;
    for (const QString &rule : shopRules(options.database, options.role, networks))
        log << u"  "_s << rule << u'\n';
    for (const QString &note : notes)
        log << note << u'\n';

    QString why;
    if (!run(tools.ctlcluster, {cluster.version, cluster.name, u"restart"_s}, {}, nullptr, &why)) {
        undo();
        if (change != ClusterChange::None) {
            // It was down before the step: it is left so (by the caller).
            if (error)
                *error = u"서버가 바뀐 설정으로 시작되지 않아 설정 파일을 원래대로 되돌렸습니다.\n"_s + why;
            return false;
        }
        // The server stays as it was rather than down for every workstation.
        QString again;
        const bool started = run(tools.ctlcluster, {cluster.version, cluster.name, u"start"_s}, {}, nullptr,
                                 &again);
        if (error)
            *error = u"서버가 바뀐 설정으로 시작되지 않아 설정 파일을 원래대로 되돌렸습니다"_s
                     + (started ? u" (서버는 이전 설정으로 다시 시작했습니다)."_s
                                : u". 서버를 다시 시작하지 못했습니다: "_s + again)
                     + u"\n"_s + why;
        return false;
    }
    return true;
}

}

bool makeServer(const Options &options, QTextStream &log, QString *error)
{
    // What was given is checked, and every tool found, before anything is
    // touched.
    QStringList networks;
    QStringList notes;
    if (!checkOptions(options, &networks, error, &notes))
        return false;
    Tools tools;
    if (!findTools(options.toolFolders, tools, error))
        return false;
    Cluster cluster;
    ClusterChange change = ClusterChange::None;
    if (!findCluster(tools, cluster, change, log, error)) {
        leaveClusterAsFound(tools, cluster, change, error);
        return false;
    }
    log << u"클러스터: "_s << cluster.version << u'/' << cluster.name << u", 포트 "_s << cluster.port << u'\n';
    if (!configureCluster(tools, options, networks, notes, cluster, change, log, error)) {
        leaveClusterAsFound(tools, cluster, change, error);
        return false;
    }
    log << u"서버를 다시 시작했습니다. 포트 "_s << cluster.port << u'\n';

    const QStringList addresses = clientAddresses(networks);
    log << u"클라이언트의 [네트워크 설정]에서 [서버 경로]에 입력할 주소:\n"_s;
    for (const QString &address : addresses)
        log << u"  "_s << ServerPlace::format({address, cluster.port, options.database, options.role, QString()})
            << u'\n';
    if (addresses.isEmpty())
        log << u"  (규칙에 든 이 컴퓨터의 주소가 없습니다: 이 컴퓨터의 주소를 확인하세요)\n"_s;
    return true;
}

}
