#pragma once

#include <QString>

// The password records of the two password options: the administrator's
// ignores the case of letters (ignoreCase), the login's does not.
QString MakePasswordRecord(const QString &password, bool ignoreCase);
// True when typed is the password of the stored record, or nothing is
// stored. A clear value left by an earlier version compares as text.
bool PasswordMatches(const QString &stored, const QString &typed, bool ignoreCase);
