#pragma once

// For the test of an installed package, which starts the program as a
// separate process with no one at the keyboard: with NURIBIT_SMOKE_PROBE=1
// in the environment, every modal window that opens is named on the standard
// output ("modal <objectName> <title>", a message box with its text) and
// cancelled, as its Cancel or Escape would; so the start reaches the login
// window and ends there without logging in. Without the variable nothing
// is installed.
void InstallSmokeProbe();
