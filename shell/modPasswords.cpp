#include "shell/modPasswords.h"

#include "platform/PasswordRecord.h"

QString MakePasswordRecord(const QString &password, bool ignoreCase)
{
    return PasswordRecord::make(ignoreCase ? password.toUpper() : password);
}

bool PasswordMatches(const QString &stored, const QString &typed, bool ignoreCase)
{
    if (stored.isEmpty())
        return true;
    const QString candidate = ignoreCase ? typed.toUpper() : typed;
    if (PasswordRecord::isRecord(stored))
        return PasswordRecord::verify(candidate, stored);
    // A clear value left by an earlier version, until the next start converts it.
    return ignoreCase ? stored.toUpper() == candidate : stored == candidate;
}
