#pragma once

// Lets ShellOpen hand addresses to the desktop (QDesktopServices). Called
// once at start by every program that opens documents or web pages.
void InstallDesktopOpener();
