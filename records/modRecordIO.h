#pragma once

// The routines the record classes share to read, save and delete their
// rows: through a write unit and the row reader, with the small pieces of
// modRecordBasics.h.

#include "records/modRecordBasics.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class RowReader;

namespace RecordIO {

// Deletes the row whose key column holds code, as one write unit. A row
// that other rows refer to gets referredText (information box), a code
// without a row the "코드[n]에 해당하는 자료를 삭제 할 수 없습니다." warning,
// any other failure the delete error box. True when a row was deleted.
bool DeleteRecordRow(const QString &table, const QString &keyColumn, int code, const QString &referredText);

// The next free code of a table whose codes the program draws: one above
// the highest, 1 for an empty table, -1 when the table cannot be read.
int NextCode(const QString &table, const QString &keyColumn);

// The checks before a rewrite of a record with a drawn code: code 0 is the
// system's default row (defaultRowText, information box), -1 no record
// (codeError warning). A new record passes.
bool MayRewrite(bool bNew, int code, const QString &defaultRowText, const QString &codeError);

// Saves a record with a drawn code as one write unit: values go into
// columns. A new record draws its code inside the unit (so two workstations
// adding at once cannot draw the same one) and is inserted with the code
// and the registration date (registeredColumn); a rewrite changes the row
// of the code, which must be there. A text its column cannot hold is
// refused before anything is written.
bool SaveCodedRow(bool bNew, int &code, const QString &table, const QString &keyColumn,
                  const QString &registeredColumn, const QString &codeError, const QStringList &columns,
                  const QVariantList &values);

// Loads the one row sql selects: read takes the values from it. False when
// the query failed (told by the recordset routine), there is no row, or a
// column could not be read (told as a find error).
bool LoadRow(const QString &sql, const QVariantList &params, const std::function<void(RowReader &)> &read);

// The first column of the row sql selects for code. False when the query
// failed (told), there is no row, or the value is Null (told as an
// unexpected error of procedure in the class module).
bool LookupValue(const QString &sql, int code, const QString &procedure, const QString &module,
                 QVariant &value);
// The same for a text column, whose Null reads as the empty text. False
// when the query failed (told) or there is no row.
bool LookupText(const QString &sql, int code, const QString &procedure, const QString &module, QString &text);

}
