/*
 * Reads the current language and the languages folder from one settings object, checks that the
 * file is on disk and loads it into a new manager, returning nullptr when either step fails.
 */
#include "designer/shell/LanguageStep.h"

#include "settings/cSettings.h"

namespace Halvane::General {

std::unique_ptr<Outside::LanguageManager> CurrentLanguage()
{
    const Ilbrand::cSettings settings;
    const QString language = settings.GetCurrentLanguage();
    const QString folder = settings.GetPathLanguages();
    if (!settings.ExistLanguageInDisk(language, folder))
        return nullptr;
    auto manager = std::make_unique<Outside::LanguageManager>();
    if (!manager->LoadLanguage(language, folder))
        return nullptr;
    return manager;
}

} // namespace Halvane::General
