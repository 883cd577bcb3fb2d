/*
 * Opens a fresh QSettings on each call under the fixed organisation and the given application
 * name, and joins section and key into a "section/key" path, so each section becomes a settings
 * group.
 */
#include "platform/Registry.h"

#include <QSettings>

namespace {

QString keyPath(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    QSettings settings(QString::fromUtf16(kSettingsOrganisation), appName);
    // The stored value comes back as text; a missing key yields defaultValue.
    return settings.value(keyPath(section, key), defaultValue).toString();
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    QSettings settings(QString::fromUtf16(kSettingsOrganisation), appName);
    settings.setValue(keyPath(section, key), value);
    // sync writes the change out now, so the status that follows reports whether it reached
    // storage.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
