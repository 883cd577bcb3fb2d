#pragma once

// Small helpers the record classes share: their stamps, the errors they
// report when the engine gives none, the date rule of their date
// properties, and a quiet scalar read for use inside a write unit (where a
// failure must be reported only after the unit has let go of the lock).

#include "screenkit/modMsgBox.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace RecordIO {

// Registration date of an insert, "YYYY-MM-DD".
QString TodayStamp();
// 최종수정일 of a write, "YYYY-MM-DD HH:MM:SS".
QString NowStamp();

// A rewrite or a read found no row where one was expected.
ErrInfo NoCurrentRecord();
// A column that must hold a value holds Null.
ErrInfo InvalidUseOfNull();
// A column holds a value of the wrong kind.
ErrInfo TypeMismatch();

// Eight digits YYYYMMDD become "YYYY-MM-DD"; any other text, the empty one
// and an already formatted date included, stays as given.
QString DateFromDigits(const QString &text);

// The first column of the first row. found is false when there is no row.
// Reports nothing: on failure error and sql tell the caller what to report.
bool QuietScalar(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 QVariant &value, bool &found, QSqlError &error);

// Deletes the row whose key column holds code, as one write unit. A row
// that other rows refer to gets referredText (information box), a code
// without a row the "코드[n]에 해당하는 자료를 삭제 할 수 없습니다." warning,
// any other failure the delete error box. True when a row was deleted.
bool DeleteRecordRow(const QString &table, const QString &keyColumn, int code, const QString &referredText);

// The error of a failed statement as the message boxes show it; a missing
// connection gets the recordset routine's own text.
ErrInfo StatementError(const QSqlDatabase &cn, const QSqlError &error);

}
