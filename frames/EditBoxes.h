#pragma once

#include <QString>

class HCText;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The input boxes the edit dialogs of the family are built from.

// A text box with its CP949 byte limit, in Hangul input mode when asked.
HCText *MakeTextBox(QWidget *parent, const QString &name, int maxBytes, bool hangul);
// A number box with thousands separators and decimals, starting at "0".
HCText *MakeNumberBox(QWidget *parent, const QString &name, short decPlaces = 0);
// Whether the number in the box fits the column it is written to: an
// amount within the range the money columns hold, or with whole a 32-bit
// number (points). One that does not is told with the overflow error, as
// the records tell it, and the box gets the focus. An empty box fits.
bool NumberBoxFits(HCText *box, bool whole = false);
// A masked date box "####-##-##" with the prompt "_"; it selects its whole
// text whenever it gets the focus.
QLineEdit *MakeDateBox(QWidget *parent, const QString &name);
// What a masked date box hands to a record: its text, or "" while untouched.
QString MaskedDateText(const QLineEdit *box);
// A button outside the tab order that Enter does not press.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);
// A caption label named SSPnlLabel<index>.
QLabel *MakeLabel(QWidget *parent, int index, const QString &caption);
