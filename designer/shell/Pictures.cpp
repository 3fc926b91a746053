/*
 * Serves tool icons from one picture set built on first use, and the splash from raw RGB32 pixels
 * stored as a resource.
 */
#include "designer/shell/Pictures.h"

#include "platform/widgets/PictureSet.h"

#include <QImage>
#include <QResource>

namespace Halvane::Pictures {

QIcon picture(const QString &key)
{
    // A function-local static: built on the first call and shared by every later call.
    static Widgets::PictureSet pictures(QStringLiteral("pictures"));
    // The second argument is true only for the key "CHECK".
    return pictures.picture(key, key == QLatin1String("CHECK"));
}

QPixmap splash()
{
    // The bare pixels drawn when the program was built, shown without decoding.
    constexpr int width = SPLASH_WIDTH;
    constexpr int height = SPLASH_HEIGHT;
    const QResource stored(QStringLiteral(":/pictures/Splash.rgb32"));
    const QByteArray pixels = stored.uncompressedData();
    // Four bytes per RGB32 pixel; a resource of any other size gives a null pixmap.
    if (pixels.size() != qsizetype(width) * height * 4)
        return {};
    // QImage wraps the bytes without copying them, and fromImage turns it into a pixmap while
    // `pixels` still holds them.
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height,
                                     QImage::Format_RGB32));
}

} // namespace Halvane::Pictures
