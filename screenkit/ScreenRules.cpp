#include "screenkit/ScreenRules.h"

#include "screenkit/EntryTextGuard.h"
#include "screenkit/FocusReturn.h"
#include "screenkit/InputMethodGuard.h"
#include "screenkit/KeyPresses.h"

void InstallScreenRules()
{
    InstallKeyPresses();
    InstallInputMethodGuard();
    InstallFocusReturn();
    InstallEntryTextGuard();
}
