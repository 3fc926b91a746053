#pragma once

#include <QString>
#include <functional>

// The Save As dialog of the documents.
namespace Halvane::General {

// Shows the save dialog (titled with the application title, the filter, the default extension
// and the proposal in the folder, when one is given) until the user picks a path that no open
// document holds; a held path is refused with an information box saying `openMessage`. The
// proposal is asked anew for each showing with the name just refused ("" the first time). The
// path has the extension appended when its own differs; "" when the user cancelled.
QString ChooseSaveFile(const std::function<QString(const QString &refused)> &proposal, const QString &folder,
                       const QString &filter, const QString &extension, const QString &openMessage);

} // namespace Halvane::General
