/*
 * Helpers that work on a window's controls whatever their kind: select the focused control's text,
 * place a popup beside a control, check a required field, bring a window forward, and read or
 * write a control's text. ControlText and SetControlText test the control's type in the same
 * order, so a value written by one reads back through the other. CheckRequired reads through
 * ControlText. ShowFormFront goes through ShowFormRaised.
 */
#include "screenkit/modFrmCtrl.h"

#include "screenkit/HCText.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/keys/KeysAhead.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modMsgBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Picks the selection call by control type. A combo box is handled through its line edit, so a
// non-editable combo, which has none, gets no selection. Other kinds are left as they are.
void selectAllOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // A masked box selects its mask's full length as well.
        const int length = int(edit->text().size());
        // The cursor goes to the start first; empty text then has nothing to select.
        edit->setCursorPosition(0);
        if (length > 0)
            edit->setSelection(0, length);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (QLineEdit *edit = combo->lineEdit())
            selectAllOf(edit);
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control)) {
        spin->selectAll();
        return;
    }
    if (auto *text = qobject_cast<QTextEdit *>(control)) {
        text->selectAll();
        return;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
}

}

// Acts on the control with the focus in the active window; without an active window or a focused
// control nothing happens.
void SelectAllText()
{
    QWidget *window = QApplication::activeWindow();
    QWidget *control = window ? window->focusWidget() : nullptr;
    if (!control)
        return;
    selectAllOf(control);
}

// horizontal and vertical choose which edges line up. An unknown choice leaves that coordinate at
// 0, the screen's origin. Example: an anchor at x 100 and 80 wide with a popup 200 wide, centred,
// gives left = 100 - (200 - 80) / 2 = 40.
void PlacePopupForm(QWidget *popup, QWidget *anchor, int horizontal, int vertical, int dxTwips,
                    int dyTwips)
{
    if (!popup || !anchor)
        return;
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    // The frame size is used, so the popup's title bar and borders count when edges are lined up.
    const QSize popupSize = popup->frameGeometry().size();
    const int controlWidth = anchor->width();
    const int controlHeight = anchor->height();

    int left = 0;
    switch (horizontal) {
    case popupLeftEdges: left = origin.x(); break;
    case popupRightEdges: left = origin.x() + controlWidth - popupSize.width(); break;
    case popupCentreH: left = origin.x() - (popupSize.width() - controlWidth) / 2; break;
    default: break;
    }
    int top = 0;
    switch (vertical) {
    case popupBelow: top = origin.y() + controlHeight; break;
    case popupAbove: top = origin.y() - popupSize.height(); break;
    case popupCentreV: top = origin.y() - (popupSize.height() - controlHeight) / 2; break;
    case popupSameTop: top = origin.y(); break;
    default: break;
    }
    // The offsets arrive in twips and are divided by kTwipsPerPixel before they are added.
    popup->move(left + dxTwips / kTwipsPerPixel, top + dyTwips / kTwipsPerPixel);
}

// Returns true when the field is empty, so the caller can stop. With zeroIsEmpty only the exact
// text "0" counts as empty ("0.0" does not). A null control reads as empty: the message shows, but
// no focus moves.
bool CheckRequired(QWidget *control, const QString &caption, bool zeroIsEmpty)
{
    const QString text = ControlText(control);
    const bool empty = text.isEmpty() || (zeroIsEmpty && text == u"0"_s);
    if (!empty)
        return false;
    if (!caption.isEmpty())
        MsgInfo(u"["_s + caption + u"]은(는) 필수 입력 사항입니다."_s, u"필수입력"_s);
    else
        MsgInfo(u"필수 입력사항을 입력하지 않았습니다."_s, u"필수입력"_s);
    // Only an enabled, visible control can take the focus.
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

void ShowFormFront(QWidget *window)
{
    if (!window)
        return;
    ShowFormRaised(window);
    window->setFocus(Qt::OtherFocusReason);
}

void ShowFormRaised(QWidget *window)
{
    if (!window)
        return;
    // show comes first so that a hidden window appears; a minimised one is then restored before it
    // is raised and activated.
    window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    // Opened by a key (a menu's item): the keys typed after it are its own.
    KeyOpensWindow(window);
}

// The first type that matches wins. A control of none of these kinds falls back to its "text"
// property, or a null text when that cannot become a string.
QString ControlText(QWidget *control)
{
    if (!control)
        return QString();
    if (auto *box = qobject_cast<HCText *>(control))
        return box->Text();
    if (auto *dateBox = dynamic_cast<IDateBox *>(control))
        return dateBox->DateText();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        return spin->text();
    if (auto *text = qobject_cast<QTextEdit *>(control))
        return text->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->toPlainText();
    const QVariant value = control->property("text");
    return value.canConvert<QString>() ? value.toString() : QString();
}

// Returns true when the text was handed to the control. No branch handles a spin box, so it goes
// through the property path at the end.
bool SetControlText(QWidget *control, const QString &text)
{
    if (!control)
        return false;
    if (auto *box = qobject_cast<HCText *>(control)) {
        box->setText(text);
        return true;
    }
    if (auto *dateBox = dynamic_cast<IDateBox *>(control)) {
        dateBox->SetDateText(text);
        return true;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // An editable combo shows the text in its edit field; a non-editable one selects the item
        // with that text.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentText(text);
        return true;
    }
    if (auto *textEdit = qobject_cast<QTextEdit *>(control)) {
        textEdit->setPlainText(text);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->setPlainText(text);
        return true;
    }
    // Only a declared property: setProperty would otherwise add a dynamic
    // one and nothing would show it.
    if (control->metaObject()->indexOfProperty("text") < 0)
        return false;
    return control->setProperty("text", text);
}

void MaskAsPassword(QLineEdit *box)
{
    if (!box)
        return;
    const QString mask = u"lineedit-password-character: 42;"_s;   // '*'
    QString sheet = box->styleSheet().trimmed();
    // A sheet with selectors gets a separate QLineEdit rule. A bare declaration list has the mask
    // appended, with a semicolon between: "color: red" becomes "color: red;
    // lineedit-password-character: 42;".
    if (sheet.contains(u'{'))
        sheet += u" QLineEdit { "_s + mask + u" }"_s;
    else
        sheet += (sheet.isEmpty() || sheet.endsWith(u';') ? u" "_s : u"; "_s) + mask;
    // A sheet set over another keeps the old mask character until the box
    // is polished again; cleared first, the new one takes effect now.
    box->setStyleSheet(QString());
    box->setStyleSheet(sheet.trimmed());
    box->setEchoMode(QLineEdit::Password);
}
