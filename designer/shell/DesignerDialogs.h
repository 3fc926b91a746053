#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace Gorstel {
class cSynchronize;
}
namespace Outside {
class ApplicationNotifier;
}

namespace Halvane {

class cDocument;

// How the application's commands show the server, options and description-language dialogs.
// Those dialogs live above the shell; the program installs them at start, and a command whose
// dialog is not installed says it is not available. Each one is shown modal over `parent` and
// returns once it has closed.
struct DesignerDialogs {
    using Synchronize = std::shared_ptr<Gorstel::cSynchronize>;

    // The connection dialog; it connects through the synchronization object.
    std::function<void(QWidget *parent, const Synchronize &)> connect;
    // The server-contents window.
    std::function<void(QWidget *parent, const Synchronize &)> manage;
    // The publishing dialog for a saved document of that type ("Job" or "Catalog").
    std::function<void(QWidget *parent, const QString &typeDocument, const std::shared_ptr<cDocument> &,
                       const Synchronize &, Outside::ApplicationNotifier *)>
        synchronize;
    // The options dialog; it raises its changes through the notifier.
    std::function<void(QWidget *parent, Outside::ApplicationNotifier *, const Synchronize &)> options;
    // The description-language editor over a detached copy of the languages: the edited
    // languages, or nothing when the user cancelled.
    std::function<Xml::Node(QWidget *parent, const Xml::Node &languages)> documentationLanguages;

    // The dialogs the program installed.
    static DesignerDialogs &installed();
};

} // namespace Halvane
