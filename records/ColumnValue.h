#pragma once

// The value of a record column as the engine would take it from a grid
// cell or a record property: the kinds of column the entry grids write one
// at a time, and the conversion of a cell value into the value to bind.

#include "platform/MsgBoxRouting.h"
#include "records/ColumnKind.h"

#include <QVariant>
#include <optional>

namespace ColumnValue {

// The numeric value of a cell value: a number as it is, a text as the
// number it spells (grouping commas allowed), a Boolean as -1 or 0.
std::optional<double> NumberOf(const QVariant &value);

// The value to bind for a column of the given kind, converted as the
// engine would convert a cell value; nullopt with err set when it cannot
// be (a type mismatch, or an overflow of the column's range). Text is
// stored as "", never as Null; money through Money.
std::optional<QVariant> Convert(ColumnKind kind, const QVariant &value, ErrInfo &err);

// The error of a column name the record does not have.
ErrInfo NoSuchColumn();

}
