#pragma once

// Main databases as older releases left them, for the schema upgrade tests.
// Version 0 has neither the sale categories nor the customer levels (tables,
// relations, the customer's level and lunar-calendar columns) nor the
// terminal-number columns; version 1 has all of that but lacks the two
// barcode columns; version 2 has them but holds money in won, not in
// ten-thousandths. Everything else is as in a new database.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace UpgradeFixtures {

struct Statement {
    QString sql;
    QVariantList values;
};

// Tables and indexes of a main database at version 0 or 1.
QStringList definitions(int version);

// Built-in rows and a small shop's rows, valid at that version: four
// customers (the last one deleted again, so its number has been given out)
// and a supplier, two products, a staff member, a card company, sales in
// both sale categories, a receipt, a payment, a purchase, a reservation,
// options, a rights row and the shop's details. Version 1 stores "DBVer"
// = "1"; version 0 has no "DBVer" row.
QList<Statement> rows(int version);

// The highest customer number the database has given out.
inline constexpr int kLastCustomerNumber = 5;

// Builds the file (which must not exist) at version 0, 1 or 2 and then runs
// extra statements on it.
bool create(const QString &file, int version, const QStringList &extra = {}, QString *error = nullptr);

}
