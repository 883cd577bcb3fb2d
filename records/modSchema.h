#pragma once

// The main database at the current schema, the report-database template and
// the postal database, as a new installation gets them. The program itself
// never creates the main database; the setup tool and the test kit do.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// 3: money columns hold whole ten-thousandths as integers (before: won).
inline constexpr int kCurrentSchemaVersion = 3;

namespace Schema {

// Statements that build the main database: tables with keys and relations,
// indexes, built-in rows and the schema-version row.
QStringList mainDatabaseStatements();

// Creates a new main database file (fails when the file exists). With a
// non-empty password a salted record of it is stored, and the connection
// routine then opens the file only with that password.
bool createMainDatabase(const QString &file, const QString &password, QString *error = nullptr);

// The report-database template with its empty work tables.
bool createReportTemplate(const QString &file, QString *error = nullptr);

// The postal database with its table Post.
bool createPostDatabase(const QString &file, QString *error = nullptr);

// The money columns of each table of the main database: whole
// ten-thousandths, bound and read only through Money.
struct MoneyColumns {
    QString table;
    QStringList columns;
};
QList<MoneyColumns> mainMoneyColumns();

// Runs statements on a connection in one transaction.
bool runStatements(const QSqlDatabase &cn, const QStringList &statements, QString *error);

// Work-table statements of the report template. Report windows add theirs
// here so that a new template carries every work table.
QStringList reportTemplateStatements();

}
