#include "platform/outside/InterfaceLocale.h"

#include "platform/outside/LanguageManager.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace Outside {

namespace {

// The one translator of Qt's texts the process holds, replaced at each change of language.
std::unique_ptr<QTranslator> &qtTexts()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void followInterfaceLanguage(const LanguageManager *language)
{
    const std::optional<QString> name = language ? language->FindText(u"Language", u"Locale") : std::nullopt;
    const QLocale locale = name ? QLocale(*name) : QLocale::system();
    QLocale::setDefault(locale);

    std::unique_ptr<QTranslator> &current = qtTexts();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (!name)
        return;
    auto translator = std::make_unique<QTranslator>();
    // English has no file: Qt's built-in texts are English.
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        current = std::move(translator);
}

} // namespace Outside
