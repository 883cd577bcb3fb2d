#pragma once

// The kinds of column the entry grids write one at a time (and whose
// figures a row shows of its line).
enum class ColumnKind { Text, Whole, Real, Amount, YesNo };
