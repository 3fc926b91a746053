#pragma once

#include <QString>

class QWidget;

namespace TestSupport {

// Saves what the widget shows as "<name>.png" in the build's screenshots folder, so that
// anyone can look at the windows the tests open. False when the file cannot be written.
bool saveScreenshot(QWidget *widget, const QString &name);

} // namespace TestSupport
