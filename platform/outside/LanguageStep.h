#pragma once

#include "platform/outside/LanguageManager.h"

#include <QString>
#include <memory>
#include <optional>

namespace Outside {

// A window's language step: the language file, folder + "\" + id + ".lng" (the designer's
// languages folder, or the folder a job control got with SetPathData), must exist and load, else
// every text stays as built. Then each text is set on its own: a text the file lacks leaves that
// one text as it is. A new step, with a new language manager, serves each application of the
// texts.
class LanguageStep {
public:
    // Raises what the check and the load raise (a broken file names file and line).
    LanguageStep(const QString &languageId, const QString &folder);
    ~LanguageStep();

    bool loaded() const { return m_manager != nullptr; }

    // The text, or nothing when no language is loaded or the file lacks it.
    std::optional<QString> text(const QString &section, const QString &key) const;
    // Sets `target` to the text when there is one; true when it did.
    bool apply(const QString &section, const QString &key, QString &target) const;
    // Hands the text to `set` (a caption setter) when there is one; true when it did.
    template <class Set>
    bool apply(const QString &section, const QString &key, Set &&set) const
    {
        std::optional<QString> found = text(section, key);
        if (found)
            set(*found);
        return found.has_value();
    }

private:
    std::unique_ptr<Outside::LanguageManager> m_manager;
};

} // namespace Outside
