/*
 * Tests OptionsSettings without any dialog, with the settings in a temporary system folder.
 * differs compares a selected choice with the applied one. accept writes an OptionsPages value
 * into the settings, and its notifier hears each change before the settings hold it. When one step
 * throws, the steps before it stay written. unchangedPages mirrors the stored settings, so a case
 * alters only the fields it tests.
 */
#include "designer/catalog/OptionsPages.h"
#include "platform/com/ComError.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/TempSystemFolder.h"

#include <gtest/gtest.h>

using namespace Halvane;

namespace {

// GetSkinsAvailables fills in the current skin through its argument; its own result is not needed
// here.
QString currentSkin()
{
    QString skin;
    (void)Ilbrand::cSettings().GetSkinsAvailables(skin);
    return skin;
}

// Selected equals applied for both skin and language, so accept sees no change beyond the fields a
// case sets.
OptionsPages unchangedPages()
{
    const Ilbrand::cSettings settings;
    OptionsPages pages;
    pages.pathLanguages = settings.GetPathLanguages();
    pages.pathSkins = settings.GetPathSkins();
    pages.pathTemplates = settings.GetPathTemplates();
    pages.skinSelected = pages.skinApplied = currentSkin();
    pages.languageSelected = pages.languageApplied = settings.GetCurrentLanguage();
    return pages;
}

} // namespace

TEST(OptionsPages, aChoiceDiffersOnlyBeyondBlanksAndLetterCase)
{
    struct Case {
        const char *selected;
        const char *applied;
        bool differs;
    };
    // Blanks around the text and letter case are ignored: " morvex " matches MORVEX and "" matches
    // a single blank, while Slate and Morvex differ.
    for (const Case &c : {Case{"Morvex", "Morvex", false}, Case{" morvex ", "MORVEX", false},
                          Case{"Slate", "Morvex", true}, Case{"", " ", false}, Case{"ESP", "ENG", true}})
        EXPECT_EQ(OptionsSettings::differs(QLatin1String(c.selected), QLatin1String(c.applied)), c.differs)
            << c.selected << "/" << c.applied;
}

TEST(OptionsPages, theApplicationHearsOfAChangeBeforeItIsWritten)
{
    TestSupport::TempSystemFolder home;
    Outside::ApplicationNotifier notifier;
    QStringList heard;
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeSkin, [&](bool changed) {
        heard.append(QStringLiteral("skin %1 while %2").arg(changed ? 1 : 0).arg(currentSkin()));
    });
    QObject::connect(&notifier, &Outside::ApplicationNotifier::ChangeLanguage, [&](bool changed) {
        heard.append(QStringLiteral("language %1 while %2").arg(changed ? 1 : 0).arg(Ilbrand::cSettings().GetCurrentLanguage()));
    });
    OptionsPages pages = unchangedPages();
    pages.skinSelected = QStringLiteral(" slate");
    pages.languageSelected = QStringLiteral("ESP");
    OptionsSettings::accept(pages, &notifier, nullptr);
    // Each handler reads the settings while its signal is raised and still finds Morvex and ENG,
    // so the notices come before the writes.
    EXPECT_EQ(heard, QStringList({QStringLiteral("skin 1 while Morvex"), QStringLiteral("language 1 while ENG")}));
    // The skin is stored as selected, with its leading blank kept.
    EXPECT_EQ(currentSkin(), QStringLiteral(" slate"));
    EXPECT_EQ(Ilbrand::cSettings().GetCurrentLanguage(), QStringLiteral("ESP"));
}

TEST(OptionsPages, anErrorEndsTheAcceptanceWithTheEarlierStepsWritten)
{
    TestSupport::TempSystemFolder home;
    const Ilbrand::cSettings settings;
    // A connection element without its time-out cannot take the new one.
    Xml::Node connection = settings.GetConnection().cloneNode(true);
    connection.removeChild(connection.selectSingleNode(QStringLiteral("TimeOut")));
    settings.SetConnection(connection);
    const QString before = settings.GetConnection().xml();

    OptionsPages pages = unchangedPages();
    pages.recentFiles = {QStringLiteral(" /jobs/a.mjf")};
    pages.servers = {QStringLiteral(" HTTP://A.Example/S ")};
    pages.connection.useProxy = true;
    pages.connection.proxyServer = QStringLiteral("px");
    try {
        // Called with no notifier and no second argument; the connection step throws a ComError
        // that carries a description.
        OptionsSettings::accept(pages, nullptr, nullptr);
        FAIL() << "the acceptance went through";
    } catch (const Com::ComError &error) {
        EXPECT_FALSE(error.description().isEmpty());
    }
    // The recent file (trimmed) and the server URL (trimmed and lower-cased) were written before
    // the failure; the connection stayed as it was.
    EXPECT_EQ(settings.GetRecentUsed(), QStringList{QStringLiteral("/jobs/a.mjf")});
    EXPECT_EQ(settings.GetServers().selectSingleNode(QStringLiteral("Server/Url")).text(),
              QStringLiteral("http://a.example/s"));
    EXPECT_EQ(settings.GetConnection().xml(), before);
}
