/*
 * Routes every standard message box through one function: show either holds an OK box while a
 * write unit is open, refuses a question there, or hands the box to present. present asks the test
 * responder first, then the installed presenter, and otherwise logs the box and returns its
 * default button. The hold depth and held list are shared by HoldInformationBoxes,
 * ReleaseInformationBoxes and IsWriteUnitOpen; held boxes are shown in order only when the
 * outermost release brings the depth back to zero. SavingWork counts its scopes per thread and
 * also reports active while a write unit is open.
 */
#include "platform/MsgBoxRouting.h"
#include "platform/MsgFloat.h"

#include "platform/ProgramTitle.h"

#include <QList>
#include <QtGlobal>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

MsgBoxPresenter s_presenter;
MsgFloatPresenter s_floatPresenter;
MsgBoxResponder s_responder;
int s_holdDepth = 0;
QList<MsgBoxCall> s_held;

// An empty title falls back to the program title set at run time, and to the built-in constant
// when that is empty too.
QString effectiveTitle(const QString &title)
{
    if (!title.isEmpty())
        return title;
    return g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle;
}

// A responder outranks the presenter, so a test answers boxes even after the program has installed
// its Qt presenter.
int present(const MsgBoxCall &call)
{
    if (s_responder)
        return s_responder(call);
    if (s_presenter)
        return s_presenter(call);
    qWarning("%s: %s", qUtf8Printable(call.title), qUtf8Printable(call.text));
    return DefaultAnswer(call.style);
}

thread_local int t_savingWork = 0;

// Only the low four bits choose the buttons, so icon and default-button bits do not affect
// holding: vbOKOnly | vbExclamation (48) masks to 0 and is held like a plain OK box.
int show(MsgBoxCall call)
{
    const int style = call.style;
    const int buttons = style & 0x0F;
    if (s_holdDepth > 0) {
        if (buttons == vbOKOnly) {
            // A held box answers vbOK at once; the caller goes on as if it had been read, and the
            // box is shown on release.
            s_held.append(call);
            return vbOK;
        }
        // Never hold the write lock across a question.
        call.refused = true;
        // The responder sees the refused call and its answer is discarded; without one, a debug
        // build stops here and a release build returns the default answer.
        if (s_responder)
            s_responder(call);
        else
            Q_ASSERT_X(false, "MsgBoxRouting", "a question was asked inside a write unit");
        return DefaultAnswer(style);
    }
    return present(call);
}

int show(const QString &routine, const QString &text, int style, const QString &title)
{
    return show(MsgBoxCall{routine, text, title, style});
}

QString errorText(const QString &prompt, const ErrInfo &err)
{
    return prompt + u"\r\n오류번호 : "_s + QString::number(err.number) + u"\r\n오류내용 : "_s + err.description;
}

// The unsaved bit lies above every Windows style bit (0x10000 & 0x0F is 0), so the box still
// counts as an OK box: it is held in a write unit and answers vbOK.
MsgBoxCall unsavedCall(const QString &routine, const QString &text, const QString &title)
{
    return {routine, text + u"\r\n\r\n"_s + kUnsavedBoxClosing, title, vbOKOnly | vbExclamation | kUnsavedWorkStyle};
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
    // defaultYes false adds vbDefaultButton2, which DefaultAnswer reads as index 1, so Enter
    // answers vbNo.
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
    show(u"MsgError"_s, errorText(prompt, err), vbOKOnly | vbExclamation, u"오류"_s);
}

void MsgWarnUnsaved(const QString &prompt, const QString &title)
{
    show(unsavedCall(u"MsgWarn"_s, prompt, effectiveTitle(title)));
}

void MsgErrorUnsaved(const QString &prompt, const ErrInfo &err)
{
    show(unsavedCall(u"MsgError"_s, errorText(prompt, err), u"오류"_s));
}

SavingWork::SavingWork()
{
    ++t_savingWork;
}

SavingWork::~SavingWork()
{
    --t_savingWork;
}

// Active either inside a SavingWork scope on this thread or while any write unit is open.
bool SavingWork::active()
{
    return t_savingWork > 0 || IsWriteUnitOpen();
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
    // A release at depth zero does nothing; an inner release only lowers the depth.
    if (s_holdDepth == 0 || --s_holdDepth > 0)
        return;
    // The list is taken out before showing, so each box reaches present with the depth already
    // zero, and a box added meanwhile goes into a fresh list.
    const QList<MsgBoxCall> held = std::exchange(s_held, {});
    for (const MsgBoxCall &call : held)
        show(call);
}

bool IsWriteUnitOpen()
{
    return s_holdDepth > 0;
}

int DefaultAnswer(int style)
{
    const int buttons = style & 0x0F;
    // (style & 0xF00) / 256 gives the default button index: vbDefaultButton2 (256) is 1,
    // vbDefaultButton3 (512) is 2. An index past the box's buttons falls back to the first, so
    // vbYesNo with vbDefaultButton3 answers vbYes.
    const int defaultIndex = (style & 0xF00) / 256;
    if (buttons == vbYesNo || buttons == vbYesNoCancel) {
        static constexpr int kOrder[] = {vbYes, vbNo, vbCancel};
        const int count = buttons == vbYesNo ? 2 : 3;
        return kOrder[defaultIndex < count ? defaultIndex : 0];
    }
    return vbOK;
}

void MsgFloat(const QString &text)
{
    // Under a responder the message is only recorded, as a ShowFloatMsg call with no title and
    // style 0; the hold depth is not consulted.
    if (s_responder) {
        s_responder({u"ShowFloatMsg"_s, text, QString(), 0});
        return;
    }
    if (s_floatPresenter)
        s_floatPresenter(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void SetMsgFloatPresenter(MsgFloatPresenter presenter)
{
    s_floatPresenter = std::move(presenter);
}

void SetMsgBoxPresenter(MsgBoxPresenter presenter)
{
    s_presenter = std::move(presenter);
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
    // Returns 0, which is no button code, when no responder is installed.
    return s_responder ? s_responder(call) : 0;
}
