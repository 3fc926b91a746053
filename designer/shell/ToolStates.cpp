/*
 * Sets main-tool-bar tools by ID: the nine document tools are enabled or disabled as one group,
 * and the two server tools follow the connection and document state.
 */
#include "designer/shell/ToolStates.h"

#include "platform/toolbar/ToolBar.h"

namespace Halvane::ToolStates {

QStringList documentTools()
{
    return {QStringLiteral("ID_Close"),   QStringLiteral("ID_CloseAll"),        QStringLiteral("ID_Save"),
            QStringLiteral("ID_SaveAll"), QStringLiteral("ID_SaveAs"),          QStringLiteral("ID_Cascade"),
            QStringLiteral("ID_ArrangeIcons"), QStringLiteral("ID_TileVertically"), QStringLiteral("ID_TileHorizontally")};
}

void setDocumentTools(Toolbar::ToolBar &toolbar, bool status)
{
    // Item() is dereferenced for each ID, so every one of these tools must exist in the tool bar.
    for (const QString &id : documentTools())
        toolbar.Tools().Item(id)->setEnabled(status);
}

void setConnectTools(Toolbar::ToolBar &toolbar, bool connected, bool documentOpen)
{
    toolbar.Tools().Item(QStringLiteral("ID_Manage"))->setEnabled(connected);
    // Synchronize needs both conditions: while connected with no document open, it stays disabled.
    toolbar.Tools().Item(QStringLiteral("ID_Synchronize"))->setEnabled(connected && documentOpen);
}

} // namespace Halvane::ToolStates
