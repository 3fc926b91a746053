/*
 * Loads a language for one step only when its file exists and loads; otherwise the step holds no
 * manager and every lookup answers nothing, so each caller keeps its built-in text.
 */
#include "platform/outside/LanguageStep.h"

#include "platform/fs/FileSystem.h"

namespace Outside {

LanguageStep::LanguageStep(const QString &languageId, const QString &folder)
{
    if (!Fs::FileExists(folder + QLatin1Char('\\') + languageId + QStringLiteral(".lng")))
        return;
    auto manager = std::make_unique<Outside::LanguageManager>();
    // The manager is kept only when the load succeeds; an error the load raises leaves the
    // constructor and no step is made.
    if (manager->LoadLanguage(languageId, folder))
        m_manager = std::move(manager);
}

LanguageStep::~LanguageStep() = default;

std::optional<QString> LanguageStep::text(const QString &section, const QString &key) const
{
    if (!m_manager)
        return std::nullopt;
    return m_manager->FindText(section, key);
}

bool LanguageStep::apply(const QString &section, const QString &key, QString &target) const
{
    // Goes through the template overload with a setter that assigns, so both overloads report a
    // found text the same way.
    return apply(section, key, [&](const QString &found) { target = found; });
}

} // namespace Outside
