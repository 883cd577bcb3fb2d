#pragma once

// The main database at the current schema, the report-database template and
// the postal database, as a new installation gets them. The program itself
// never creates the main database; the setup tool and the test kit do.

#include "platform/MsgBoxRouting.h"
#include "records/SchemaStatements.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Schema {

// Creates a new main database file (fails when the file exists). With a
// non-empty password a salted record of it is stored, and the connection
// routine then opens the file only with that password.
bool createMainDatabase(const QString &file, const QString &password, QString *error = nullptr);

// Gives an empty database on a PostgreSQL server the main database's schema
// at the current version with its built-in rows, indexes and relations (the
// same tables and names; money as BIGINT ten-thousandths). Fails, changing
// nothing, when the database already holds tables.
bool createServerDatabase(const QSqlDatabase &cn, QString *error = nullptr);

// The report-database template with its empty work tables.
bool createReportTemplate(const QString &file, QString *error = nullptr);

// The postal database with its table Post.
bool createPostDatabase(const QString &file, QString *error = nullptr);

// Rows ANALYZE reads of each index: enough for the planner to tell a column
// of few values from a selective one, while a shop of millions of lines is
// analysed in a fraction of a second.
inline constexpr int kAnalysisLimit = 10000;

// Brings a main database's indexes to maintainedIndexStatements() in one
// write transaction, and gives the planner statistics when indexes were
// made or the database was never analysed. Run at creation and at every
// start after the version check; a database that is up to date is only
// read. False with the engine's text in error on failure.
bool maintainIndexes(const QSqlDatabase &cn, QString *error = nullptr);

// True when maintainIndexes() has nothing to write on this database.
bool indexesMaintained(const QSqlDatabase &cn);

// Runs statements on a connection in one transaction, definitions in the
// connection's engine's form (DbEngine::ddl).
bool runStatements(const QSqlDatabase &cn, const QStringList &statements, QString *error);

// Whether an open database is this program's main database: every table of
// the schema at the version it states ("DBVer" of the options table, read as
// the upgrade reads it: 0 when the row is missing or holds no number), and
// that version not above kCurrentSchemaVersion (an older one is upgraded at
// start). version gets the stated version. On
// failure problem gets the engine's error when the file cannot be read, or
// AdoError::kNotProgramDatabase with a text for the user.
bool recogniseMainDatabase(const QSqlDatabase &cn, int *version, ErrInfo *problem);

// The engine's check of every page of an open database (DbEngine::checkPages:
// the structure or, with full, also every index against its table). problem gets a text
// for the user with the engine's first findings; engineCode the engine's
// error when the check itself could not run (0 when it ran).
bool checkPages(const QSqlDatabase &cn, bool full, QString *problem, int *engineCode = nullptr);

// The tables of a database with their column names in order, each with
// " NOT NULL" when it refuses a Null.
QHash<QString, QStringList> tableShape(const QSqlDatabase &cn);
// The tables and columns that reportTemplateStatements() makes.
QHash<QString, QStringList> reportTemplateShape();
// Whether a template file has exactly the current work tables (a template
// of an older setup is made anew: it holds no data of its own).
bool reportTemplateIsCurrent(const QString &file);

}
