#include "designer/shell/Pictures.h"

#include <QFile>

namespace Halvane::Pictures {

namespace {

QString resourcePath(const QString &key)
{
    return QStringLiteral(":/pictures/") + key + QStringLiteral(".svg");
}

} // namespace

QIcon picture(const QString &key)
{
    const QString path = resourcePath(key);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QPixmap splash()
{
    return QPixmap(resourcePath(QStringLiteral("Splash")));
}

} // namespace Halvane::Pictures
