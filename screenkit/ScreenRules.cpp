#include "screenkit/ScreenRules.h"

#include "screenkit/EntryTextGuard.h"
#include "screenkit/FocusReturn.h"
#include "screenkit/InputMethodGuard.h"

void InstallScreenRules()
{
    InstallInputMethodGuard();
    InstallFocusReturn();
    InstallEntryTextGuard();
}
