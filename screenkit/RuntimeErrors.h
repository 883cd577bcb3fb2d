#pragma once

// The runtime-error catalogue lives with the message-box routing.
#include "platform/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
