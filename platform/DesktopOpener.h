#pragma once

// Lets ShellOpen hand addresses to the desktop: through its opener
// (xdg-open), whose answer tells whether some program took the address, or,
// where there is none, through QDesktopServices. Called once at start by
// every program that opens documents or web pages.
void InstallDesktopOpener();
