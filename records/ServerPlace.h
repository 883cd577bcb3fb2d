#pragma once

// Where a network workstation finds the shop's database server, as the
// network set-up keeps it: the address the user types ("서버 경로") and the
// role's password in an owner-only file of the program folder, in
// PostgreSQL's own password-file form. The password is never kept in a
// settings file, shown or logged.

#include "engine/DbEngine.h"

#include <QString>

#include <optional>

namespace ServerPlace {

// The names the server set-up gives the shop's database and role unless
// told otherwise.
inline const QString kDefaultDatabase = QStringLiteral("nuribit");
inline const QString kDefaultRole = QStringLiteral("nuribit");

// "[role@]host[:port][/database]", an IPv6 host in brackets
// ("[fe80::1]:5432"). Role and database default to the set-up's names, the
// port to 5432. Nothing when the text is no such address (a folder path, an
// smb:// address, blanks inside, a port outside 1-65535).
std::optional<DbEngine::ServerAddress> parse(const QString &text);

// The address written out in full, as parse() reads it back.
QString format(const DbEngine::ServerAddress &address);

// The owner-only password file of a client workstation:
// <program folder>/server.pgpass.
QString clientPasswordFile();

// Writes file (owner-only before anything goes into it, and whole or not
// at all: an earlier file stays until the new one is complete) with the one
// line that gives address's role its password. False with a message in
// error when the password cannot be kept so (a line break in it) or the
// file cannot be written.
bool writePasswordFile(const QString &file, const DbEngine::ServerAddress &address, const QString &password,
                       QString *error);

// Writes the password file only once the server let address's role in with
// password: a mistyped password never replaces a working file. False with
// the reason in the program's words (problem), the file untouched; fault
// gets the server's refusal (DbEngine::Fault::None when it let the role in).
bool keepPasswordFile(const QString &file, const DbEngine::ServerAddress &address, const QString &password,
                      QString *problem, DbEngine::Fault *fault = nullptr);

// Stores this workstation as a network client of the server typed as
// serverText ("서버 경로"; reached: the server the connection test reached,
// in full) with its terminal number, in the per-user settings the network
// set-up keeps (CSType 1, "네트웍경로", "네트웍드라이브", "단말기번호"). The
// password is not among them: it is in clientPasswordFile().
bool storeClientSetup(const QString &serverText, const QString &reached, const QString &terminal);

// The server this workstation keeps its main database on: a network client
// (setting "CSType" 1) the one its network set-up stored ("네트웍경로", with
// the client password file); otherwise the server named in install.ini (a
// server workstation, made by the setup tool). Not set on a stand-alone
// workstation, and on a client whose stored server is no address.
DbEngine::ServerAddress workstationServer();

}

namespace ServerPlace {

// The server refused a password the user typed or gave on the standard
// input (the password file's refusal keeps its own text).
QString typedPasswordRefused();

// Whether the shop's database answers at address with password (the
// password file of address when password is empty): the server reached,
// the role let in, the program's tables there. problem gets the reason in
// the program's words when not, and fault why the server did not let the
// connection in (DbEngine::Fault::None when it did, or when it was never
// reached for another reason). The password goes only into a temporary
// owner-only password file, removed at once.
bool testConnection(const DbEngine::ServerAddress &address, const QString &password, QString *problem,
                    DbEngine::Fault *fault = nullptr);

// Whether the server lets address's role in with password (on any database
// content: a new, empty one too). The password goes only into a temporary
// owner-only file, removed at once.
bool canLogIn(const DbEngine::ServerAddress &address, const QString &password, QString *problem,
              DbEngine::Fault *fault = nullptr);

// The same with address's own password file; version gets the database's
// schema version.
bool checkDatabase(const DbEngine::ServerAddress &address, int *version, QString *problem,
                   DbEngine::Fault *fault = nullptr);

}
