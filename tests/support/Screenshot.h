#pragma once

#include <QString>

class QPixmap;
class QWidget;

namespace TestSupport {

// Saves what the widget shows as "<name>.png" in the build's screenshots folder, so that
// anyone can look at the windows the tests open. False when the file cannot be written.
bool saveScreenshot(QWidget *widget, const QString &name);
// Saves a picture made of several windows, as they stand on the screen.
bool saveScreenshot(const QPixmap &picture, const QString &name);

} // namespace TestSupport
