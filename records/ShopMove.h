#pragma once

// Moving a stand-alone shop onto the shop's database server: every table of
// the main database file copied into the server's database in one
// transaction, then checked before it is committed (each table's row count,
// every running total equal to its lines, the verification's rules finding
// nothing), so that the server keeps either the whole shop or what it held
// before. The file is only read: it stays as the shop's backup.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ShopMove {

struct Outcome {
    bool ok = false;
    QString error;          // for the user: why nothing was moved
    QStringList copied;     // "<table> <rows>" per table, in copy order
};

// Copies the main database file (opened read-only with the installation's
// password) into server, a connection to a database that has the program's
// schema and nothing but its built-in rows. Refused, changing nothing, when
// the server's database already holds a shop (a second move), when the file
// is not this program's main database at the current version or the
// password does not open it, and when a copied value or a check fails.
Outcome moveInto(const QString &mainFile, const QString &password, const QSqlDatabase &server);

// What the checks find wrong in a main database (either engine): lines
// whose total differs from quantity × price − discount (lines written since
// the last complete verification, as the verification examines them), and
// balances, points and stock that differ from their opening value and
// lines. Empty when everything holds.
QStringList totalsProblems(const QSqlDatabase &cn);

}
