#pragma once

class QWidget;

// The habits of a plain entry box: its whole text is selected when it gets
// the focus (SelectAllText), and Enter, Down and Up move the focus on or
// back (MoveFocusByKey) instead of reaching the box.
void InstallEntryBoxKeys(QWidget *box);
