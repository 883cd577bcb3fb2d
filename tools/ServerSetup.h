#pragma once

// Making this machine the shop's database server (run as root): the
// PostgreSQL cluster (made when there is none), the shop's role and
// database (UTF-8, C collation), encrypted connections (TLS, with a
// certificate made for this machine when the cluster has none), the server
// listening on the network with one access rule per local network for that
// role and database only (hostssl, scram-sha-256), and the cluster
// restarted. Every tool it runs is found first. A cluster that does not
// start with the changes gets its files back as they were and is started
// again; a step that fails leaves a cluster it started stopped, and one it
// made removed. The role's password reaches the
// server only as its SCRAM verifier; it is never on a command line.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

namespace ServerSetup {

// A role or database name the set-up accepts: lower-case letters, digits
// and underscores, not starting with a digit (no quoting needed anywhere).
bool isPlainName(const QString &name);

// The verifier PostgreSQL keeps for a SCRAM-SHA-256 password
// ("SCRAM-SHA-256$4096:<salt>$<StoredKey>:<ServerKey>"), made from a fresh
// random salt unless one is given. The password is normalised (NFKC) as
// the client normalises it.
QString scramVerifier(const QString &password, const QByteArray &salt = {});

// The networks of this machine's interfaces (IPv4 and IPv6, with their
// prefix lengths), loopback included.
QStringList localNetworks();

// A network the access rules may name: an IPv4 or IPv6 address with an
// optional prefix length ("192.168.0.0/24", "fd00::/64"; a bare address is
// that one host), written back in PostgreSQL's form with the host bits
// cleared. Nothing for any other text (a word, blanks, a second field, a
// prefix too long).
std::optional<QString> networkAddress(const QString &text);

// The shop's access rules: one "hostssl <database> <role> <network>
// scram-sha-256" line per network, then one refusing the role on that
// database without encryption.
QStringList shopRules(const QString &database, const QString &role, const QStringList &networks);

// pg_hba.conf with the shop's block (one "hostssl <database> <role>
// <network> scram-sha-256" line per network, then a rule refusing the role
// on that database without encryption, between two marker lines) in place
// of an earlier block of that database; a new block goes before the first
// rule or the block of another shop. The networks are networkAddress()
// forms.
QString hbaWithShopRules(const QString &hba, const QString &database, const QString &role,
                         const QStringList &networks);

// The databases whose blocks in pg_hba.conf let role in (the shops it
// serves), in the order of the file.
QStringList shopsServedBy(const QString &hba, const QString &role);

// Why make-server refuses to give role a new password for database: it is
// already the role of the database other.
QString roleOfAnotherShopText(const QString &role, const QString &database, const QString &other);

// The psql script that makes the role (or gives it the new password), the
// database owned by it, and lets the server listen on every address.
QString roleAndDatabaseScript(const QString &database, const QString &role, const QString &verifier);

// Runs psql with arguments and standard input; exit code 0 and its output,
// or false with the error. The set-up runs it as the server's system user.
using PsqlRunner = std::function<bool(const QStringList &args, const QByteArray &input, QString *output,
                                      QString *error)>;

struct Options {
    QString database;
    QString role;
    QString password;
    QStringList networks;   // empty: localNetworks()
    // A network of every address (0.0.0.0/0, ::/0) is refused unless the
    // shop says it means it (--allow-every-address).
    bool everyAddress = false;
    // Where the server's tools (pg_lsclusters, pg_ctlcluster, runuser,
    // psql, ...) are looked for; empty: the system's folders of programs
    // (/usr/local/sbin, /usr/local/bin, /usr/sbin, /usr/bin, /sbin, /bin),
    // whatever PATH says.
    QStringList toolFolders;
};

// Checks what was given (names, password, networks as networkAddress()
// reads them, every address only with everyAddress) before anything is
// touched; networks gets the networks the rules will name (the local ones
// when none were given), notes a line for each address given that was
// widened to its network (10.0.0.1/8 → 10.0.0.0/8). False with the reason
// in error.
bool checkOptions(const Options &options, QStringList *networks, QString *error, QStringList *notes = nullptr);

// Of this machine's addresses, those the clients reach it by through the
// networks given (the loopback address only when no other is in them).
QStringList clientAddresses(const QStringList &networks);

// The whole server step; each step is reported on log. False with the
// reason in error.
bool makeServer(const Options &options, QTextStream &log, QString *error);

// The role, database and listen address through psql (the part of
// makeServer that talks to the server), for a runner given. A role that
// owns another database is refused (roleOfAnotherShopText) before anything
// changes: its password stays.
bool runRoleAndDatabase(const PsqlRunner &psql, const Options &options, QString *error);

}
