/*
 * Shows the save dialog again and again until ExistFile reports the chosen path, with its
 * extension, absent, or until the user cancels. After each refused path an information box is
 * shown, and the proposal is asked anew with that path.
 */
#include "designer/shell/SaveDialog.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ExistFile.h"
#include "designer/shell/SaveName.h"
#include "platform/outside/Prompts.h"

#include <QDir>

namespace Halvane::General {

using Outside::Prompts;

QString ChooseSaveFile(const std::function<QString(const QString &refused)> &proposal, const QString &folder,
                       const QString &filter, const QString &extension, const QString &openMessage)
{
    // Empty on the first round; afterwards the last path ExistFile found, handed to the proposal.
    QString refused;
    for (;;) {
        Outside::FileDialog dialog;
        dialog.title = AppTitle();
        dialog.filter = filter;
        dialog.defaultSuffix = extension;
        const QString name = proposal(refused);
        // With no folder the proposal is used as given; otherwise QDir joins it to the folder.
        dialog.fileName = folder.isEmpty() ? name : QDir(folder).filePath(name);
        const QString chosen = Prompts::current().ShowSave(dialog);
        if (chosen.isEmpty())
            return {};
        // The extension is added before the check, so "a" is tested as "a.mjf", the path that
        // would be written.
        const QString target = WithExtension(chosen, extension);
        if (!ExistFile(target))
            return target;
        Prompts::current().MsgBox(openMessage, Outside::vbInformation, AppTitle());
        refused = target;
    }
}

} // namespace Halvane::General
