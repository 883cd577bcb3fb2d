#pragma once

// Brings a main database made for an older release to the current schema,
// at start. The version is the shop option "DBVer": 0 lacks the sale
// categories, customer levels, their relations and the terminal-number
// columns; 1 lacks the barcode columns; 2 holds money in won; 3 is current
// (money in whole ten-thousandths).

#include "platform/MsgBoxRouting.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class DaoDatabase;

// Field type codes of the data-definition routines.
enum DaoFieldType : int { dbBoolean = 1, dbLong = 4, dbText = 10 };

inline const QString kDBVerKey = QStringLiteral("DBVer");

// True when the database was upgraded: the user has been asked to start
// again and the caller shuts down (DestroyApp) and ends. False when nothing
// was needed or the upgrade did not finish; the start goes on and the next
// start tries again from the stored version.
bool CheckDBVer();

// Version 0 to 1, and 1 to 2. False when something the step adds could not
// be made (a statement that meets what already exists, or a relation that
// existing rows refuse, is reported and passed over).
bool DBVer_1(DaoDatabase &db);
bool DBVer_2(DaoDatabase &db);
// Version 2 to 3: every money column from won to whole ten-thousandths,
// with the version stored in the same transaction. False (reported, and
// nothing changed) when it could not be made.
bool DBVer_3(DaoDatabase &db);

// Adds a column and gives the existing rows their first value with sql.
// True when the column was added or its creation was attempted (a failure
// is reported and marks the handle); false when the table already has a
// column of that name, in any letter case (nothing is run), or when the
// table does not exist. defaultValue is the column's value for rows
// inserted without it; when null: 0 for numbers and yes/no, "" for text.
// Text columns accept the empty text in this engine whatever allowZeroLength says.
bool DAO_AddField(DaoDatabase &db, const QString &table, const QString &field, int type, int size,
                  bool allowZeroLength, const QString &sql, const QVariantList &sqlParams = {},
                  const QVariant &defaultValue = {});

// The two sale categories of this edition; stops at the first insert that
// fails and gives its error. A category that exists is left as it is.
bool AddSaleTypeDefaults(DaoDatabase &db, ErrInfo *err = nullptr);
