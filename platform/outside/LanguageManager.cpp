#include "platform/outside/LanguageManager.h"

#include "platform/fs/FileSystem.h"

#include <QStringList>

namespace Outside {

namespace {
const QString languageSuffix = QStringLiteral(".lng");
}

QString LanguageManager::GetLanguagesInstalled(const QString &folder,
                                               const QString &separator) const
{
    // Only an exact ".lng" counts: loading a language looks for "<id>.lng", and file names
    // are case-sensitive here.
    QStringList languages;
    for (const QString &name : Fs::FolderFiles(folder)) {
        if (name.size() > languageSuffix.size() && name.endsWith(languageSuffix))
            languages.append(name.chopped(languageSuffix.size()));
    }
    return languages.join(separator);
}

} // namespace Outside
