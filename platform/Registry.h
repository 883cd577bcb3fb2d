#pragma once

#include <QString>

// Per-user settings, kept as the desktop keeps them (QSettings, native format).
// Organisation is the program title; application and section name the group,
// as the program's settings vocabulary gives them ("누리빗"/"환경설정",
// "Backup"/"DB경로", ...). Every value is text.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);

// Organisation name under which all applications' settings are kept.
inline constexpr char16_t kSettingsOrganisation[] = u"누리빗";
