#pragma once

#include <QString>

namespace Dulverin {

// A per-user application setting: key `key` of section `section` in the INI file
// "<appName>.ini" of the system folder; `defaultValue` when the file or the key is missing.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue);

} // namespace Dulverin
