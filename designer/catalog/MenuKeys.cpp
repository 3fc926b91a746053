/*
 * Example: level 2 and id 7 under parent "1-3" give "1-3|2-7"; at the top level they give "2-7".
 */
#include "designer/catalog/MenuKeys.h"

namespace Halvane {

QString MakeKeyMenuItem(qint16 level, qint32 id, const QString &parentKey)
{
    const QString pair = QString::number(level) + QLatin1Char('-') + QString::number(id);
    return parentKey.isEmpty() ? pair : parentKey + QLatin1Char('|') + pair;
}

} // namespace Halvane
