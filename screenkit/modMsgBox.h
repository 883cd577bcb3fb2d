#pragma once

#include <QString>
#include <functional>

// The program's standard message boxes. Every box of the program goes
// through here, so a test can answer them (see SetMsgBoxResponder).

// Windows message-box style numbers and button codes, kept because callers
// and tests speak in them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The error a routine is handling when it reports: the engine's or our own
// number and description.
struct ErrInfo {
    long number = 0;
    QString description;
};

void MsgInfo(const QString &prompt, const QString &title = QString());
void MsgWarn(const QString &prompt, const QString &title = QString());
int MsgYesNo(const QString &prompt, const QString &title, bool defaultYes);
int MsgYesNoCancel(const QString &prompt, const QString &title, int defaultButton);
// Three lines: the prompt, "오류번호 : <n>", "오류내용 : <text>"; title "오류".
void MsgError(const QString &prompt, const ErrInfo &err);

// A plain box with a style number; an empty title is the program title.
int MsgBox(const QString &prompt, int style, const QString &title = QString());

// "Error <n> (<description>) in procedure <proc> of <kind> <module>", an OK
// box titled with the program title. kind is "Module", "Form" or "Class Module".
void ShowUnexpectedError(const ErrInfo &err, const QString &procedure, const QString &module,
                         const QString &kind = QStringLiteral("Module"));

// While a write unit holds the database's write lock, boxes that only
// inform (OK boxes: MsgInfo, MsgWarn, MsgError, plain OK boxes) are held
// back and shown, in order, when the outermost unit has ended, so no other
// workstation waits on a box nobody has read yet. Questions are shown at
// once. Calls nest.
void HoldInformationBoxes();
void ReleaseInformationBoxes();

// What a box looked like, for the test seam.
struct MsgBoxCall {
    QString routine;   // "MsgInfo", "MsgWarn", "MsgYesNo", "MsgYesNoCancel", "MsgError", "MsgBox", "ShowFloatMsg"
    QString text;
    QString title;     // after the empty-title rule
    int style = 0;
};

// Installs a responder that answers every box instead of the user (its
// result is the button code; for "ShowFloatMsg" a non-zero result shows the
// window for real). An empty function restores the real boxes.
using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;
void SetMsgBoxResponder(MsgBoxResponder responder);
bool HasMsgBoxResponder();
int AnswerThroughResponder(const MsgBoxCall &call);
