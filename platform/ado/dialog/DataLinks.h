#pragma once

#include "platform/ado/Connection.h"

#include <memory>

class QWidget;

namespace ADODB {

// The Data Links object: prompts for a new connection or edits one in the "Data Link
// Properties" dialog, owned by the window hWnd. Escape or closing the dialog cancels.
class DataLinks {
public:
    QWidget *hWnd() const { return m_owner; }
    void setHWnd(QWidget *owner) { m_owner = owner; }

    // A new (closed) connection holding the string the user built, or nullptr on cancel.
    std::shared_ptr<Connection> PromptNew();
    // Shows the connection's string; on OK the connection gets the edited string and true
    // comes back. A string the dialog cannot take apart raises before anything is shown.
    [[nodiscard]] bool PromptEdit(const std::shared_ptr<Connection> &connection);

private:
    QWidget *m_owner = nullptr;
};

} // namespace ADODB
