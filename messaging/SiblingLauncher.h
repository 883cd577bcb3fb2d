#pragma once

#include "messaging/SiblingProgram.h"

// Starts the schedule or cash-book program with the data folder as its one
// argument. missingText is the link's message when the program cannot be
// found. False when nothing was started.
bool StartSiblingWithDataFolder(const SiblingProgram &program, const QString &missingText,
                                const QString &dataFolder);
