/*
 * Builds the boxes, labels and buttons of the edit dialogs, each parented to the dialog and named
 * for lookup, and reads two of them back: NumberBoxFits checks a number box against its column
 * before a save, and MaskedDateText turns an untouched date box into empty text.
 */
#include "frames/EditBoxes.h"

#include "platform/MsgBoxRouting.h"
#include "platform/RuntimeErrors.h"
#include "records/Money.h"
#include "records/modConvert.h"
#include "screenkit/EntryBoxKeys.h"
#include "screenkit/HCText.h"
#include "screenkit/modSystem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

HCText *MakeTextBox(QWidget *parent, const QString &name, int maxBytes, bool hangul)
{
    auto *box = new HCText(parent);
    box->setObjectName(name);
    HCTextProperties p;
    p.MaxLength = maxBytes;
    p.IMEMode = hangul ? imeHangul : imeNoControl;
    box->LoadProperties(p);
    return box;
}

HCText *MakeNumberBox(QWidget *parent, const QString &name, short decPlaces)
{
    auto *box = new HCText(parent);
    box->setObjectName(name);
    HCTextProperties p;
    p.AcceptType = HCText::acceptNumbers;
    p.ShowSeparate = true;
    p.DecPlace = decPlaces;
    // A number box starts at "0" rather than empty.
    p.Text = u"0"_s;
    box->LoadProperties(p);
    return box;
}

bool NumberBoxFits(HCText *box, bool whole)
{
    const QString text = box->Text().trimmed();
    if (text.isEmpty())
        return true;
    bool overflow = false;
    if (whole) {
        QString plain = text;
        plain.remove(u',');
        bool ok = false;
        const double value = plain.toDouble(&ok);
        overflow = ok && !ToWholeNumber<int>(value);
    } else {
        // Only the overflow flag matters; the parsed amount is thrown away.
        Money::parse(text, &overflow);
    }
    if (!overflow)
        return true;
    MsgError(u"자료를 저장하는 중 오류가 발생했습니다."_s, kErrOverflow);
    // The focus goes back to the offending box so that it can be corrected before the save is
    // tried again.
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

QLineEdit *MakeDateBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(u"0000-00-00;_"_s);
    InstallSelectOnFocus(box);
    return box;
}

QString MaskedDateText(const QLineEdit *box)
{
    // An untouched masked box holds only its separators.
    const QString text = box->text().trimmed();
    static const QRegularExpression digit(u"\\d"_s);
    // Any digit means the user typed something; a text without one is treated as untouched.
    return text.contains(digit) ? text : QString();
}

QLabel *MakeLabel(QWidget *parent, int index, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    // For example, index 3 gives the name SSPnlLabel3.
    l->setObjectName(u"SSPnlLabel"_s + QString::number(index));
    return l;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // Not auto-default, so Enter in a box never presses it; no focus, so Tab skips it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
