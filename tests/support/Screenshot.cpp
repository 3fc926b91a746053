#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(ILB_SCREENSHOT_DIR);
    return QDir().mkpath(folder) && widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace TestSupport
