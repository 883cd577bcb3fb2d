#pragma once

class QBoxLayout;
class QHBoxLayout;

// A bar of controls in rows: while the first row is wider than room
// (pixels, the bar's own margins and frame counted in `outside`), its last
// controls go down, in their order, to a new row below it, and so on; every
// row then fits, unless one control alone is wider. Returns how many rows
// the bar has.
int WrapBarRows(QBoxLayout *rows, QHBoxLayout *first, int room, int outside);
