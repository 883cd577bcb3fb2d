#pragma once

// Boxes that say the user's work was not saved, and the scope in which
// work is being saved.

#include "platform/RuntimeErrors.h"

#include <QString>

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
