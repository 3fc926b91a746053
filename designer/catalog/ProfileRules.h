#pragma once

#include <QString>

namespace Halvane {

// The characters a profile id typed into the catalog window may hold.
inline const QString ProfileIdCharacters =
    QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz0123456789");

} // namespace Halvane
