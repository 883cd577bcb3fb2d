#pragma once

// The program's text rule (platform/EntryText.h) at the boxes: an edit -
// typing, a paste, a drop or an input method's commit - that would put a
// character into a box that it cannot show is refused whole, the box keeps
// what it held, and the user is told why. Single-line boxes refuse line
// breaks too.

#include <QValidator>

class QLineEdit;

class EntryTextGuard : public QValidator
{
    Q_OBJECT
public:
    // Guards the box. A box with a validator of its own (a number box)
    // keeps it: it lets no such character through anyway. Guarding a box
    // twice does nothing more.
    static void Guard(QLineEdit *box);

    State validate(QString &input, int &pos) const override;

private:
    explicit EntryTextGuard(QLineEdit *box);
    void onInputRejected();

    // Why the last edit was refused; None when nothing was.
    mutable int m_refused = 0;
};

// Guards every single-line box of the program as it is first shown.
void InstallEntryTextGuard();
