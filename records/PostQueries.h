#pragma once

#include "records/ListQuery.h"

// The postal database DBS/dbPost.db: one table Post (ZIPCODE, SIDO, GUGUN,
// DONG, BUNJI), only read by the program, filled by the setup tool.

// The postal database of the program folder (always in DBS/ below it,
// whatever folder the main database uses).
QString PostDatabaseFile();

// The postal search: every column of Post ordered by ZIPCODE; with a text,
// the entries whose DONG contains it when the text begins with a double-byte
// character of CP949 (Hangul, Hanja, full-width signs), else those whose
// ZIPCODE contains it. The text is bound and matches literally.
ListQuery PostSearchQuery(const QString &text);

// A six-character postal code as "000-000"; any other code unchanged.
QString FormatZipCode(const QString &code);

// Loads a postal-code list into the postal database, replacing its entries,
// in one transaction. The list has one entry a line: ZIPCODE, SIDO, GUGUN,
// DONG and BUNJI separated by tabs (or, in a line without a tab, by commas),
// in UTF-8 or CP949; blank lines are skipped. A ZIPCODE is digits with at
// most one dash; DONG must not be empty. A file that breaks these rules is
// refused with the number of its first bad line and nothing changes. True
// with the number of entries loaded in rowCount; false with the reason.
bool ImportPostList(const QString &dbFile, const QString &listFile, int *rowCount, QString *error);
