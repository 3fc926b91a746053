#pragma once

#include "platform/outside/LanguageManager.h"

#include <memory>

namespace Halvane::General {

// The texts of the current interface language, from its file in the settings' languages folder;
// nothing when that file is missing or does not load, so that every built-in text stays.
std::unique_ptr<Outside::LanguageManager> CurrentLanguage();

} // namespace Halvane::General
