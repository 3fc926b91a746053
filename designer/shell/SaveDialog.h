#pragma once

#include <QString>
#include <functional>

// The Save As dialog of the documents and the checks before their writes.
namespace Halvane::General {

// Shows the save dialog (titled with the application title, the filter, the default extension
// and the proposal in the folder, when one is given) until the user picks a path that no open
// document holds; a held path is refused with an information box saying `openMessage`. The
// proposal is asked anew for each showing with the name just refused ("" the first time). The
// path has the extension appended when its own differs; "" when the user cancelled.
QString ChooseSaveFile(const std::function<QString(const QString &refused)> &proposal, const QString &folder,
                       const QString &filter, const QString &extension, const QString &openMessage);

// False, after an information box saying `readOnlyMessage`, when the target exists and is
// read-only by the rule of the write layer (its permission bits, also for root).
bool CheckWritable(const QString &target, const QString &readOnlyMessage);

} // namespace Halvane::General
