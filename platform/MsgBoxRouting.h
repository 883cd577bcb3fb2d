#pragma once

#include "platform/RuntimeErrors.h"

#include <QString>
#include <functional>

// The routing of the program's standard message boxes. Every box of the
// program goes through here; what shows a box is installed at start (the
// Qt presenter of screenkit/modMsgBox.h), and a test answers them instead
// (SetMsgBoxResponder). Nothing here needs widgets, so the records report
// through it.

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

// The write-unit counter. While a write unit holds the database's write
// lock, boxes that only inform (OK boxes: MsgInfo, MsgWarn, MsgError, plain
// OK boxes) are held back and shown, in order, when the outermost unit has
// ended, so no other workstation waits on a box nobody has read yet. Calls
// nest.
//
// A question asked while a unit is open is a programming error (every
// question is asked before the unit begins): it is refused without being
// shown and answered with the box's default button. A debug build stops on
// it; under a test responder the responder is told (MsgBoxCall::refused)
// and fails the test.
void HoldInformationBoxes();
void ReleaseInformationBoxes();
bool IsWriteUnitOpen();

// What a box looked like, for the presenter and the test seam.
struct MsgBoxCall {
    QString routine;   // "MsgInfo", "MsgWarn", "MsgYesNo", "MsgYesNoCancel", "MsgError", "MsgBox", "ShowFloatMsg"
    QString text;
    QString title;     // after the empty-title rule
    int style = 0;
    bool refused = false;  // a question asked inside a write unit; the answer is ignored
};

// The button a box answers with when Enter is pressed on it.
int DefaultAnswer(int style);

// Shows a box for real and returns the button code. The program installs
// the Qt presenter at start; without one, a box is written to the log and
// answered with its default button.
using MsgBoxPresenter = std::function<int(const MsgBoxCall &)>;
void SetMsgBoxPresenter(MsgBoxPresenter presenter);

// Installs a responder that answers every box instead of the user (its
// result is the button code; for "ShowFloatMsg" a non-zero result shows the
// window for real). An empty function restores the real boxes.
using MsgBoxResponder = std::function<int(const MsgBoxCall &)>;
void SetMsgBoxResponder(MsgBoxResponder responder);
bool HasMsgBoxResponder();
int AnswerThroughResponder(const MsgBoxCall &call);

// Boxes that say the user's work was not saved, and the scope in which
// work is being saved.

// The style bit of a box that says work was not saved (a save, or a line
// typed, that did not land): a warning that no key closes - the keys of
// the next line typed on, letters, digits and Enter alike, go nowhere -
// only a click on its 확인 (screenkit/modMsgBox.cpp).
inline constexpr int kUnsavedWorkStyle = 0x10000;

// Its text ends with how to close it.
inline const QString kUnsavedBoxClosing =
    QStringLiteral("이 창은 입력하던 키(글자, 숫자, Enter)로는 닫히지 않습니다. [확인] 단추를 마우스로 눌러 닫으세요.");

// Shown as MsgWarn and MsgError show theirs (the same routine names), with
// the style bit and the closing line.
void MsgWarnUnsaved(const QString &prompt, const QString &title = QString());
void MsgErrorUnsaved(const QString &prompt, const ErrInfo &err);

inline bool IsUnsavedWorkStyle(int style)
{
    return (style & kUnsavedWorkStyle) != 0;
}

// While one lives on a thread, the user's work is being saved there (a
// cell typed into an entry grid being stored, a write unit telling its
// failure); so is it while a write unit is open. A failure told meanwhile
// says that the work was not saved (the boxes above; the server's outage
// told so). Scopes nest.
class SavingWork
{
public:
    SavingWork();
    ~SavingWork();
    SavingWork(const SavingWork &) = delete;
    SavingWork &operator=(const SavingWork &) = delete;
    static bool active();
};
