#pragma once

#include <QString>

// The shop options in table 환경설정, shared by every workstation.

// The stored value; "" when it is Null; the default when the key is missing
// (the key is then added with it) or the table cannot be read.
QString GetOption(const QString &key, const QString &defaultValue);

// Writes one key (adding it when missing). False when it was not stored;
// the user has been told.
bool SetOption(const QString &key, const QString &value);
