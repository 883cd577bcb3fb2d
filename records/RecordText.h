#pragma once

// The texts a record may store: the rule of platform/EntryText.h (no control
// character but tab and line breaks, no broken character) and the size of
// the column in characters, as the schema gives it (TEXT(n), and the
// sizes of Schema::undeclaredTextSizes for the memos). Checked by
// the record classes before anything is written, so that every engine
// refuses the same texts with the same message, naming the field, and no
// text reaches an index past what the server can hold.

#include "platform/RuntimeErrors.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace RecordText {

// The size in characters of a text column of the main database; 0 for a
// column that has none (or is no text).
int ColumnSize(const QString &table, const QString &column);

// The size of the columns of that name (the largest, where tables differ);
// 0 when no table has a sized text column of that name.
int ColumnSizeOfName(const QString &column);

// Why text cannot be stored in table.column (the error a save reports,
// naming the field); nullopt when it can.
std::optional<ErrInfo> Refusal(const QString &table, const QString &column, const QString &text);

// The first refusal among the values of a write, values[i] going into
// columns[i]; values that are no text pass.
std::optional<ErrInfo> Refusal(const QString &table, const QStringList &columns, const QVariantList &values);

// The rule alone, for a value whose column is not named (a write's
// last guard): the first text among values that no field can keep.
std::optional<ErrInfo> CharacterRefusal(const QVariantList &values);

}
