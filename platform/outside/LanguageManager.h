#pragma once

#include <QString>

namespace Outside {

// Reads the interface texts of the suite: one file per language, named after the language
// identifier with ".lng", in a languages folder.
class LanguageManager {
public:
    // The identifiers of the languages whose files lie in `folder`, in the folder's listing
    // order (by name), joined by `separator`, with none at either end. A folder that does not
    // exist holds no language.
    QString GetLanguagesInstalled(const QString &folder, const QString &separator) const;
};

} // namespace Outside
