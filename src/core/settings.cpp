/*
 * Reads and writes keys of setting.ini, turning each key's UTF-8 section, name and default into
 * text.
 */
#include "settings.h"

#include "inifile.h"

QString SettingsFilePath(const QString &appFolder)
{
    // appFolder needs its trailing '/': "/opt/app/" gives "/opt/app/setting.ini", while "/opt/app"
    // would give "/opt/appsetting.ini".
    return appFolder + QStringLiteral("setting.ini");
}

QString ReadSetting(const QString &appFolder, const SettingKey &key)
{
    return IniRead(SettingsFilePath(appFolder), QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                   QString::fromUtf8(key.defaultValue));
}

bool WriteSetting(const QString &appFolder, const SettingKey &key, const QString &value)
{
    return IniWrite(SettingsFilePath(appFolder), QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}
