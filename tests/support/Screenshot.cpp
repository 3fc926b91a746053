#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(ILB_SCREENSHOT_DIR);
    // The picture shows the window as the user sees it: after the layouts that its last
    // changes (texts of another language, say) asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return QDir().mkpath(folder) && widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace TestSupport
