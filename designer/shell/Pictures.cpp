#include "designer/shell/Pictures.h"

#include "platform/widgets/PictureSet.h"

namespace Halvane::Pictures {

QIcon picture(const QString &key)
{
    static Widgets::PictureSet pictures(QStringLiteral("pictures"));
    return pictures.picture(key, key == QLatin1String("CHECK"));
}

QPixmap splash()
{
    return QPixmap(QStringLiteral(":/pictures/Splash.png"));
}

} // namespace Halvane::Pictures
