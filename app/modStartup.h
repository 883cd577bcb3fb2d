#pragma once

#include "platform/ProgramFolder.h"

#include <QLockFile>
#include <memory>

class FrmMain;

// The start-up order, up to the main window. Returns the main window, shown,
// or nullptr when the program must end (the user has been told why).
// lock receives the single-copy lock, which must be held for the whole run.
FrmMain *RunStartup(std::unique_ptr<QLockFile> &lock);

