#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

bool saveScreenshot(QWidget *widget, const QString &name)
{
    // The picture shows the window as the user sees it: after the layouts that its last
    // changes (texts of another language, say) asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return saveScreenshot(widget->grab(), name);
}

bool saveScreenshot(const QPixmap &picture, const QString &name)
{
    const QString folder = QStringLiteral(ILB_SCREENSHOT_DIR);
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace TestSupport
