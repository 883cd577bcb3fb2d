/*
 * Installs the four application-wide rules in one fixed sequence, key presses first.
 */
#include "screenkit/ScreenRules.h"

#include "screenkit/EntryTextGuard.h"
#include "screenkit/keys/FocusReturn.h"
#include "screenkit/InputMethodGuard.h"
#include "screenkit/keys/KeyPresses.h"

void InstallScreenRules()
{
    InstallKeyPresses();
    InstallInputMethodGuard();
    InstallFocusReturn();
    InstallEntryTextGuard();
}
