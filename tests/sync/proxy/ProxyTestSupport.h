/*
 * Helpers that let proxy tests write or wipe the proxy's per-user INI settings file, plus one
 * fixed token string the tests share.
 */
#pragma once

#include "platform/com/ComError.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/ComErrorTesting.h"

#include <QDir>
#include <QSettings>

using TestSupport::errorOf;

// The per-user settings file of the proxy, in the test's private system folder.
inline QString userSettingsFile()
{
    return QDir(Fs::GetSpecialFolder(Fs::WindowsFolder)).filePath(QStringLiteral("Morvex Soap.ini"));
}

inline void writeUserSetting(const QString &key, const QString &value)
{
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    // Keys go under the Config group, so writeUserSetting("X", v) lands as X in the file's
    // [Config] section.
    settings.setValue(QStringLiteral("Config/") + key, value);
    settings.sync();
}

inline void clearUserSettings()
{
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    settings.clear();
    settings.sync();
}

inline const QString Token = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
