#pragma once

// The program's standard message boxes: the routines and their routing live
// below the records (platform/MsgBoxRouting.h); this is the widget that
// shows a box, installed by the program at start.
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramTitle.h"

// Makes the Qt message box the presenter of every routed box.
void InstallMsgBoxPresenter();

// The keys a box takes, and when: screenkit/keys/MessageBoxKeys.h.
#include "screenkit/keys/MessageBoxKeys.h"
