#pragma once

#include "platform/RuntimeErrors.h"

#include <QString>
#include <optional>

// The access rights of the windows (보안설정): one row per window name, with
// its description and its right (0: open to everyone, otherwise the
// administrator password is asked).
namespace AccessRights {

// Registers the window on its first opening with defaultRight, or brings its
// stored description up to date, and returns its stored right. nullopt when
// the rights could not be read (told by the recordset routine) or written:
// then writeError gets the engine's error, for the caller to tell.
std::optional<int> RegisteredRight(const QString &name, const QString &description, int defaultRight,
                                   std::optional<ErrInfo> &writeError);

}
