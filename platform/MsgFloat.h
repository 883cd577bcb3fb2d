#pragma once

// A short self-closing message: no box, nothing to answer, nothing held
// back by a write unit. Shown by the presenter the screen kit installs
// with its message boxes (InstallMsgBoxPresenter: the self-closing
// message, modeless); under a test responder (platform/MsgBoxRouting.h)
// it is recorded as a "ShowFloatMsg" call. Nothing here needs widgets, so
// the records report through it.

#include <QString>
#include <functional>

void MsgFloat(const QString &text);
using MsgFloatPresenter = std::function<void(const QString &)>;
void SetMsgFloatPresenter(MsgFloatPresenter presenter);
