#pragma once

#include "platform/toolbar/ToolBar.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <memory>

namespace Tressik::SensorTools {

// The tools of ssToolBarJob: the bar "ToolBarJob" (General Properties, Schedule Properties,
// Documentation, a separator, Evaluate), the tools on no bar (Description, Copy, Cut, Paste,
// Colorize, CheckSyntax) and the popup "ID_Popup" of the script boxes.
std::shared_ptr<Toolbar::ToolBar> create();

// A picture of the plug-in's resources by name (a tool ID or a button's name).
QIcon picture(const QString &name);

// The image list imgToolbar: one picture per tool of ssToolBarJob, the tool's ID its key.
const QHash<QString, QIcon> &imgToolbar();

} // namespace Tressik::SensorTools
