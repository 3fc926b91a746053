#pragma once

#include <QString>

namespace Halvane {

// Node roles of the catalog window's menu tree.
enum MenuTreeRole { KeyRole = 0x0100, TagRole, JobIdRole };

// The key of a new menu item: its node level and id as "level-id", after the parent's key and
// "|" for an item below the top level (an empty parent key).
QString MakeKeyMenuItem(qint16 level, qint32 id, const QString &parentKey);

} // namespace Halvane
