#pragma once

#include <QStringList>

namespace Toolbar {
class ToolBar;
}

// Which tools of the main tool bar are enabled.
namespace Halvane::ToolStates {

// The tools that act on documents and their windows.
QStringList documentTools();

// Enables or disables the document tools.
void setDocumentTools(Toolbar::ToolBar &toolbar, bool status);

// The server tools: "ID_Manage" while connected, "ID_Synchronize" while connected with at least
// one document open.
void setConnectTools(Toolbar::ToolBar &toolbar, bool connected, bool documentOpen);

} // namespace Halvane::ToolStates
