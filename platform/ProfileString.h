#pragma once

#include <QString>
#include <QStringList>

// Profile-string files: "[section]" lines, each followed by "key=value"
// lines. They behave as the desktop's private profile functions do: section
// and key names compare without regard to case, blanks around names and
// values are dropped, a value enclosed in matching quotes loses them, and a
// write keeps every other line where it was (sections and keys stay in the
// order in which they were first written). Files are UTF-8.

// The value of key in section, or def when the file, the section or the key
// is missing.
QString ReadProfileString(const QString &file, const QString &section, const QString &key,
                          const QString &def = QString());

// Writes key=value in section: an existing key is rewritten in place, a new
// key goes at the end of its section, a new section at the end of the file.
// The folder must exist (as for the desktop's function). False when the file
// cannot be written or a name or value would break the file's lines (a line
// break anywhere, "=" in the key, "]" in the section, an empty name).
bool WriteProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value);
