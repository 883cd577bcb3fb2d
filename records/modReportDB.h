#pragma once

// The per-workstation report database: a fresh copy of the template made at
// every start, opened as the second connection, deleted at exit. Reports
// fill and empty its work tables here.

#include <QString>
#include <QVariantList>

// Empties a work table in one transaction.
bool ClearTable(const QString &table);

// Runs a query on the main connection and, in one transaction on the report
// connection, adds each row's value (and second value) into the work-table
// row with the row's key. Indexes are 0-based field positions. A Null value
// adds 0; a row whose key is Null is skipped. A key that has no row in the
// work table changes nothing.
bool RPTUpdate(const QString &sql, const QString &table, const QString &column, int valueIndex,
               const QString &keyColumn, int keyIndex, const QString &secondColumn = QString(),
               int secondValueIndex = 0, const QVariantList &params = {});

bool CreateRPTFile();
void CloseRPTFile();

// Paths of the template and the per-run copy in the program folder's DBS.
QString ReportTemplatePath();
QString ReportCopyPath();
