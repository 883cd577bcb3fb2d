#pragma once

class QLineEdit;
class QWidget;

// The whole text of the box is selected whenever it gets the focus, by key
// or by mouse (SelectAllText): the click that gives the focus would place
// the caret, so its release selects the whole text again unless the user
// dragged a selection of his own. The focus back from a menu or a pop-up is
// no entry into the box.
void InstallSelectOnFocus(QLineEdit *box);

// The habits of a plain entry box: its whole text is selected when it gets
// the focus (as InstallSelectOnFocus), and Enter, Down and Up move the focus
// on or back (MoveFocusByKey) instead of reaching the box.
void InstallEntryBoxKeys(QWidget *box);
