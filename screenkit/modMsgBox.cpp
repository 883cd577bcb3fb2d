#include "screenkit/modMsgBox.h"

#include "shell/Globals.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

MsgBoxResponder s_responder;
int s_holdDepth = 0;
QList<MsgBoxCall> s_held;

QString effectiveTitle(const QString &title)
{
    if (!title.isEmpty())
        return title;
    return g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle;
}

int showReal(const QString &text, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    const int icon = style & 0x70;
    switch (icon) {
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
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

int show(const QString &routine, const QString &text, int style, const QString &title)
{
    const MsgBoxCall call{routine, text, title, style};
    const bool informOnly = (style & 0x0F) == vbOKOnly;
    if (informOnly && s_holdDepth > 0) {
        s_held.append(call);
        return vbOK;
    }
    if (s_responder)
        return s_responder(call);
    return showReal(text, style, title);
}

}

void MsgInfo(const QString &prompt, const QString &title)
{
    show(u"MsgInfo"_s, prompt, vbOKOnly | vbInformation, effectiveTitle(title));
}

void MsgWarn(const QString &prompt, const QString &title)
{
    show(u"MsgWarn"_s, prompt, vbOKOnly | vbExclamation, effectiveTitle(title));
}

int MsgYesNo(const QString &prompt, const QString &title, bool defaultYes)
{
    const int style = vbYesNo | vbQuestion | (defaultYes ? 0 : vbDefaultButton2);
    return show(u"MsgYesNo"_s, prompt, style, effectiveTitle(title));
}

int MsgYesNoCancel(const QString &prompt, const QString &title, int defaultButton)
{
    const int style = vbYesNoCancel | vbQuestion | defaultButton;
    return show(u"MsgYesNoCancel"_s, prompt, style, effectiveTitle(title));
}

void MsgError(const QString &prompt, const ErrInfo &err)
{
    const QString text = prompt + u"\r\n오류번호 : "_s + QString::number(err.number)
                         + u"\r\n오류내용 : "_s + err.description;
    show(u"MsgError"_s, text, vbOKOnly | vbExclamation, u"오류"_s);
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    return show(u"MsgBox"_s, prompt, style, effectiveTitle(title));
}

void ShowUnexpectedError(const ErrInfo &err, const QString &procedure, const QString &module,
                         const QString &kind)
{
    MsgBox(u"Error "_s + QString::number(err.number) + u" ("_s + err.description
               + u") in procedure "_s + procedure + u" of "_s + kind + u' ' + module,
           vbOKOnly);
}

void HoldInformationBoxes()
{
    ++s_holdDepth;
}

void ReleaseInformationBoxes()
{
    if (s_holdDepth == 0 || --s_holdDepth > 0)
        return;
    const QList<MsgBoxCall> held = std::exchange(s_held, {});
    for (const MsgBoxCall &call : held)
        show(call.routine, call.text, call.style, call.title);
}

void SetMsgBoxResponder(MsgBoxResponder responder)
{
    s_responder = std::move(responder);
}

bool HasMsgBoxResponder()
{
    return bool(s_responder);
}

int AnswerThroughResponder(const MsgBoxCall &call)
{
    return s_responder ? s_responder(call) : 0;
}
