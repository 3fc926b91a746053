/*
 * Shows the Data Link Properties dialog modally, parented to m_owner, and carries its connection
 * string to or from a Connection. A cancelled dialog leaves everything as it was. Each prompt runs
 * its body inside Com::trail under its own label.
 */
#include "platform/ado/dialog/DataLinks.h"

#include "platform/ado/dialog/DataLinkDialog.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

namespace ADODB {

std::shared_ptr<Connection> DataLinks::PromptNew()
{
    return Com::trail(u" DataLinks.PromptNew() ", [&]() -> std::shared_ptr<Connection> {
        DataLinkDialog dialog(m_owner);
        // exec() blocks until the dialog closes, and any result but Accepted, Escape included,
        // yields nullptr.
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        auto connection = std::make_shared<Connection>();
        connection->setConnectionString(dialog.connectionString());
        return connection;
    });
}

bool DataLinks::PromptEdit(const std::shared_ptr<Connection> &connection)
{
    return Com::trail(u" DataLinks.PromptEdit() ", [&] {
        // A null connection raises ErrObjectRequired before any dialog is built.
        if (!connection)
            throw Com::runtimeError(Com::ErrObjectRequired, QStringLiteral("DataLinks"));
        DataLinkDialog dialog(m_owner);
        // setConnectionString may raise here, so a string the dialog cannot take apart fails
        // before exec shows anything.
        dialog.setConnectionString(connection->ConnectionString());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        connection->setConnectionString(dialog.connectionString());
        return true;
    });
}

} // namespace ADODB
