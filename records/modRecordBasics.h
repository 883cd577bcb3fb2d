#pragma once

// The record classes' smallest shared pieces, which the row reader and the
// write unit use as well: their stamps, the errors they report when the
// engine gives none, the date rule of their date properties, the text of a
// column value, and a quiet scalar read for use inside a write unit (where
// a failure must be reported only after the unit has let go of the lock).

#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace RecordIO {

// Registration date of an insert, "YYYY-MM-DD".
QString TodayStamp();
// 최종수정일 of a write, "YYYY-MM-DD HH:MM:SS".
QString NowStamp();

// "<key>[n]에 해당하는 자료를 찾을 수 없습니다.": the warning of a record
// that is not there, named by its key column ("고객코드", "매출코드", ...).
QString NotFoundText(const QString &keyColumn, int code);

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
// Reports nothing: on failure error is what the caller reports. The
// statement is kept prepared for its text (StatementLease).
bool QuietScalar(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 QVariant &value, bool &found, ErrInfo &error);

// The text as a column value: an empty field is stored as "", never as Null.
QString NotNull(const QString &text);

}
