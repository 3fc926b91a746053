/*
 * Reads one string setting from "<appName>.ini" in the folder that the file-system layer reports
 * as the Windows folder. Keys are read inside the section's group, and a missing file or key gives
 * the default.
 */
#include "sync/proxy/UserSetting.h"

#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QSettings>

namespace Dulverin {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const QString file = QDir(Fs::GetSpecialFolder(Fs::WindowsFolder)).filePath(appName + QStringLiteral(".ini"));
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

} // namespace Dulverin
