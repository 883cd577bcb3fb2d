#pragma once

// The program's standard message boxes: the routines and their routing live
// below the records (platform/MsgBoxRouting.h); this is the widget that
// shows a box, installed by the program at start.
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramTitle.h"

// Makes the Qt message box the presenter of every routed box.
void InstallMsgBoxPresenter();

// A box that says work was not saved (platform/MsgBoxRouting.h) takes no
// key at all: a click on its button closes it.
// How long any other warning box (MsgWarn, MsgError, a box with the warning icon)
// takes no key once it is on the screen with the keyboard (the active
// window): keys typed on before anyone could have read it do not close it
// (see modMsgBox.cpp). A question takes no letter or digit (its buttons'
// Y and N) for as long: a name typed on does not answer it.
inline constexpr int kWarningReadMs = 400;
