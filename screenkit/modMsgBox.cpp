#include "screenkit/modMsgBox.h"

#include "platform/MsgFloat.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/keys/MessageBoxKeys.h"
#include "screenkit/modFloatMsg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// How long a self-closing notice of the program stays: long enough to read
// a sentence.
constexpr short kFloatNoticeMs = 2500;

// The window a box is shown over: the active one, or, when that has just
// been closed (a window's last word, told as it goes), the window it was
// opened from.
QWidget *boxOwner()
{
    QWidget *owner = QApplication::activeWindow();
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

int showReal(const MsgBoxCall &call)
{
    const int style = call.style;
    QMessageBox box(boxOwner());
    box.setWindowTitle(call.title);
    box.setText(call.text);
    const int icon = style & 0x70;
    switch (icon) {
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        if (IsUnsavedWorkStyle(call.style))
            TakeNoKeyOnBox(&box);
        break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const int buttons = style & 0x0F;
    const int defaultIndex = (style & 0xF00) / 256;
    QList<QPushButton *> order;
    if (buttons == vbYesNo || buttons == vbYesNoCancel) {
        order << box.addButton(QMessageBox::Yes) << box.addButton(QMessageBox::No);
        if (buttons == vbYesNoCancel) {
            order << box.addButton(QMessageBox::Cancel);
            box.setEscapeButton(order.last());
        }
    } else {
        order << box.addButton(QMessageBox::Ok);
        box.setEscapeButton(order.last());
    }
    box.setDefaultButton(order.value(defaultIndex, order.first()));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (buttons == vbYesNo || buttons == vbYesNoCancel) {
        if (clicked == order.value(0))
            return vbYes;
        if (clicked == order.value(1))
            return vbNo;
        return vbCancel;
    }
    return vbOK;
}

}

void InstallMsgBoxPresenter()
{
    SetMsgBoxPresenter([](const MsgBoxCall &call) { return showReal(call); });
    // Modeless: the user goes on working while it closes by itself.
    SetMsgFloatPresenter([](const QString &text) { ShowFloatMsg(text, kFloatNoticeMs, 0); });
}
