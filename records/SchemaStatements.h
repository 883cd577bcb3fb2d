#pragma once

// The statements of the program's databases as this release defines them:
// the main database's tables, relations, indexes and built-in rows, the
// report template's work tables and the postal database, in SQLite's form
// (DbEngine::ddl gives the server's). What is done with them (creating,
// recognising, maintaining a database) is the schema's (modSchema).

#include <QList>
#include <QString>
#include <QStringList>

// 3: money columns hold whole ten-thousandths as integers (before: won).
inline constexpr int kCurrentSchemaVersion = 3;

namespace Schema {

// Statements that build the main database: tables with keys and relations,
// indexes, built-in rows and the schema-version row.
QStringList mainDatabaseStatements();

// Indexes made or reshaped after the first release, kept on new and old
// databases alike (idempotent statements: retired indexes are dropped,
// current ones created when missing).
QStringList maintainedIndexStatements();

// The sizes in characters of the text columns declared without one (the
// memos of the line tables, which the first releases left free). They are
// held here and not in the declarations, so that a database made by any
// release keeps one shape; the record classes hold a text to them as to
// the declared sizes (TEXT(n)).
struct TextSize {
    QString table;
    QString column;
    int size = 0;
};
QList<TextSize> undeclaredTextSizes();

// The money columns of each table of the main database: whole
// ten-thousandths, bound and read only through Money.
struct MoneyColumns {
    QString table;
    QStringList columns;
};
QList<MoneyColumns> mainMoneyColumns();

// The tables of the main database at a schema version from 0 up to
// kCurrentSchemaVersion (empty for any other): what a file must hold to be
// this program's main database at that version. The password record is not
// among them: databases of older releases, and those upgraded from them,
// have none.
QStringList mainTablesAt(int version);

// Work-table statements of the report template. Report windows add theirs
// here so that a new template carries every work table.
QStringList reportTemplateStatements();
QStringList stockReportTemplateStatements();

// The postal database's table Post and its indexes.
QStringList postDatabaseStatements();

}
