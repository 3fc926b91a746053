/*
 * Tests the engine that turns property, schedule and documentation XML text into edit sessions.
 * The fixture installs one ScriptedDialogs runner before each test and removes it after, so every
 * engine call that reaches a dialog lands in that object. The runner counts calls and records the
 * catalog flag, path patterns and languages it receives. It then applies the test's edit to the
 * live object and returns its cancel flag, which the engine reads as the user's answer. The tests
 * check that new definitions are detached and independent, that confirmed edits write the element
 * back into the caller's string, that cancelled or failing edits leave that string exactly as
 * passed, and that errors carry the chain of failing calls as their source.
 */
#include "editors/DialogRunner.h"
#include "editors/Registration.h"
#include "editors/cEngine.h"
#include "editors/cProperties.h"
#include "editors/cScheduler.h"
#include "platform/com/Registry.h"
#include "platform/com/RuntimeError.h"
#include "settings/cSettings.h"
#include "tests/editors/EditorsTestSupport.h"

#include <functional>

using namespace EditorsTests;
using Olmeret::cEngine;

namespace {

// Plays the part of the three dialogs: records what the engine hands over, applies the
// test's edit to it and answers with `cancel`.
class ScriptedDialogs : public Olmeret::DialogRunner {
public:
    // Returned by every Show method; true makes the engine treat the dialog as cancelled, so it
    // returns false and leaves the caller's text untouched.
    bool cancel = false;
    // Optional edits run on the object each dialog receives. An empty function leaves it
    // unchanged, so a test sets only the ones it needs.
    std::function<void(Olmeret::cProperties &)> editProperties;
    std::function<void(Olmeret::cScheduler &)> editSchedule;
    std::function<void(Xml::Node &)> editDocumentation;

    // Counts Show calls across all three dialogs, so a test can prove that failing input never
    // reached a dialog (0) or that each edit showed exactly one.
    int shown = 0;
    bool catalog = false;
    // Written by both ShowProperties and ShowSchedule, so it holds whatever the most recent of
    // those two received.
    QString pathPatterns;
    QString languages;

    bool ShowProperties(const std::shared_ptr<Olmeret::cProperties> &oProperties, const Xml::Node &oLanguages,
                        bool pCatalog, const QString &sPathPatterns) override
    {
        ++shown;
        catalog = pCatalog;
        pathPatterns = sPathPatterns;
        // Kept as serialized XML so the test can compare it by text with the languages the
        // settings return.
        languages = oLanguages.xml();
        if (editProperties)
            editProperties(*oProperties);
        return cancel;
    }
    bool ShowDocumentation(Xml::Node &oNodos, const Xml::Node &oLanguages) override
    {
        ++shown;
        languages = oLanguages.xml();
        if (editDocumentation)
            editDocumentation(oNodos);
        return cancel;
    }
    bool ShowSchedule(const std::shared_ptr<Olmeret::cScheduler> &oSchedule,
                      const QString &sPathPatterns) override
    {
        ++shown;
        pathPatterns = sPathPatterns;
        if (editSchedule)
            editSchedule(*oSchedule);
        return cancel;
    }
};

// One ENG language marked default and no ProcessServer child, so a confirmed edit shows the engine
// appending that element at the end.
const QString propertiesText = QStringLiteral(
    "<Properties><Author><![CDATA[ann]]></Author><Category/><Comments/><Description><Languages>"
    "<Language><LanguageId><![CDATA[ENG]]></LanguageId><Default>1</Default><Description><![CDATA[Hi]]></"
    "Description></Language>"
    "</Languages></Description></Properties>");
// Every is 1 here; the schedule edit sets it to 3, and the expected result is this exact text with
// only that substring replaced, so nothing else may change.
const QString scheduleText =
    QStringLiteral("<Schedule><Type><![CDATA[SINGLE]]></Type><StartDateTime><DateValue>2</"
                   "DateValue><TimeValue>75</TimeValue>"
                   "</StartDateTime><Recurrence><Daily><Every>1</Every></Daily></Recurrence></Schedule>");
// Hi occurs only inside the RTF description, so replacing it yields the exact text expected after
// the documentation edit.
const QString documentationText = QStringLiteral(
    "<Documentation><Languages><Language><LanguageId>ENG</LanguageId><Default>1</Default>"
    "<Description><![CDATA[{\\rtf1 Hi}]]></Description></Language></Languages></Documentation>");

} // namespace

class EditorsEngine : public EditorsTest {
protected:
    // Installed before every test so no engine call opens a real window; TearDown clears it so
    // this runner does not carry over into later tests.
    void SetUp() override { Olmeret::DialogRunner::install(dialogs); }
    void TearDown() override { Olmeret::DialogRunner::install(nullptr); }

    // The settings file without its Languages element.
    void removeConfiguredLanguages() const
    {
        // Rewrites the settings file under the test home, so later lookups of configured languages
        // in the same test find none.
        Xml::Document settings;
        ASSERT_TRUE(settings.load(homePath(QStringLiteral("Ilbrand.xml"))));
        Xml::Node root = settings.documentElement();
        root.removeChild(root.selectSingleNode(QStringLiteral("Languages")));
        settings.save(homePath(QStringLiteral("Ilbrand.xml")));
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(EditorsEngine, NewPropertiesHoldEveryConfiguredLanguage)
{
    // Each call uses a fresh engine. A later write to the first definition's Author must not
    // appear in the second, which shows each call returns its own copy.
    const Xml::Node first = cEngine().GetNewPropertyDefinition();
    const Xml::Node second = cEngine().GetNewPropertyDefinition();
    ASSERT_TRUE(first);
    // A null parent means the caller can insert the node anywhere without detaching it first.
    EXPECT_TRUE(first.parentNode().isNull());
    EXPECT_EQ(first.nodeName(), QStringLiteral("Properties"));
    // Every configured language appears with the settings' own mark: ENG 1 and ESP 0.
    EXPECT_EQ(entriesOf(first.selectSingleNode(QStringLiteral("Description/Languages"))),
              entries({{"ENG", "1"}, {"ESP", "0"}}));
    first.selectSingleNode(QStringLiteral("Author")).firstChild().setText(QStringLiteral("changed"));
    EXPECT_EQ(second.selectSingleNode(QStringLiteral("Author")).text(), QString());

    // With an empty configured list the new definition still carries an empty Languages element
    // instead of failing.
    Ilbrand::cSettings().SetLanguages(parse(QStringLiteral("<Languages/>")));
    EXPECT_EQ(
        cEngine().GetNewPropertyDefinition().selectSingleNode(QStringLiteral("Description/Languages")).xml(),
        QStringLiteral("<Languages/>"));
}

TEST_F(EditorsEngine, NewSchedulesAreIndependent)
{
    const Xml::Node first = cEngine().GetNewScheduleDefinition();
    const Xml::Node second = cEngine().GetNewScheduleDefinition();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.parentNode().isNull());
    EXPECT_EQ(first.nodeName(), QStringLiteral("Schedule"));
    // Setting RECURRENCE on the first must leave SINGLE in the second. The start date that follows
    // must not be 0, so a new schedule comes with a filled start date.
    first.selectSingleNode(QStringLiteral("Type")).firstChild().setText(QStringLiteral("RECURRENCE"));
    EXPECT_EQ(second.selectSingleNode(QStringLiteral("Type")).text(), QStringLiteral("SINGLE"));
    EXPECT_NE(second.selectSingleNode(QStringLiteral("StartDateTime/DateValue")).text(), QStringLiteral("0"));
}

TEST_F(EditorsEngine, ConfirmedEditsReturnTheEditedElement)
{
    // This is the only change made in the dialog; the rest of the returned text must come from the
    // input or from the engine.
    dialogs->editProperties = [](Olmeret::cProperties &properties) {
        properties.SetCategory(QStringLiteral("Tests"));
    };
    QString properties = propertiesText;
    // Confirmed because cancel is false. The values the dialog received are checked next: catalog
    // off by default, the templates folder as path patterns, and the languages from the settings.
    EXPECT_TRUE(cEngine().EditProperties(properties));
    EXPECT_FALSE(dialogs->catalog);
    EXPECT_EQ(dialogs->pathPatterns, templates());
    EXPECT_EQ(dialogs->languages, Ilbrand::cSettings().GetLanguages().xml());
    // The engine has rewritten the string in place with the serialized edited element.
    const Xml::Node edited = parse(properties);
    EXPECT_EQ(edited.selectSingleNode(QStringLiteral("Category")).text(), QStringLiteral("Tests"));
    EXPECT_EQ(edited.selectSingleNode(QStringLiteral("Author")).text(), QStringLiteral("ann"));
    // Confirming adds the process server the text lacked.
    EXPECT_EQ(edited.lastChild().xml(), QStringLiteral("<ProcessServer><![CDATA[]]></ProcessServer>"));

    QString catalog = propertiesText;
    // The second argument reaches the dialog unchanged as its catalog flag.
    EXPECT_TRUE(cEngine().EditProperties(catalog, true));
    EXPECT_TRUE(dialogs->catalog);

    dialogs->editSchedule = [](Olmeret::cScheduler &schedule) { schedule.SetRecurrenceDailyEvery(3); };
    QString schedule = scheduleText;
    // The path patterns here come from ShowSchedule, because that call overwrote the value
    // ShowProperties had recorded.
    EXPECT_TRUE(cEngine().EditSchedule(schedule));
    EXPECT_EQ(dialogs->pathPatterns, templates());
    EXPECT_EQ(schedule, QString(scheduleText)
                            .replace(QStringLiteral("<Every>1</Every>"), QStringLiteral("<Every>3</Every>")));

    dialogs->editDocumentation = [](Xml::Node &documentation) {
        documentation.selectSingleNode(QStringLiteral("Languages/Language/Description"))
            .firstChild()
            .setText(QStringLiteral("{\\rtf1 Bye}"));
    };
    QString documentation = documentationText;
    EXPECT_TRUE(cEngine().EditDocumentation(documentation));
    EXPECT_EQ(documentation, QString(documentationText).replace(QStringLiteral("Hi"), QStringLiteral("Bye")));
    // Two properties edits, one schedule edit and one documentation edit give four dialogs.
    EXPECT_EQ(dialogs->shown, 4);
}

TEST_F(EditorsEngine, CancelledEditsLeaveTheTextAsPassed)
{
    // Every dialog answers cancelled after its edit has run, so each edit below exists only to
    // prove it is thrown away.
    dialogs->cancel = true;
    dialogs->editProperties = [](Olmeret::cProperties &properties) {
        properties.SetAuthor(QStringLiteral("x"));
    };
    dialogs->editSchedule = [](Olmeret::cScheduler &schedule) {
        schedule.SetScheduleType(QStringLiteral("x"));
    };
    dialogs->editDocumentation = [](Xml::Node &documentation) {
        // This replaces the node handle itself rather than its content; the caller's text must
        // still come back unchanged.
        documentation = parse(QStringLiteral("<Other/>"));
    };

    // Formatting of the caller's own text stays byte for byte.
    const QString spaced =
        QStringLiteral("<?xml version=\"1.0\"?>\n") + propertiesText + QStringLiteral("\n");
    QString properties = spaced;
    EXPECT_FALSE(cEngine().EditProperties(properties, true));
    EXPECT_EQ(properties, spaced);
    QString schedule = scheduleText;
    EXPECT_FALSE(cEngine().EditSchedule(schedule));
    EXPECT_EQ(schedule, scheduleText);
    QString documentation = documentationText;
    EXPECT_FALSE(cEngine().EditDocumentation(documentation));
    EXPECT_EQ(documentation, documentationText);
    // A cancelled edit still shows its dialog once, so three calls give three dialogs.
    EXPECT_EQ(dialogs->shown, 3);
}

TEST_F(EditorsEngine, TextWithoutAnElementFailsBeforeAnyDialog)
{
    using Edit = bool (*)(QString &);
    // Each member is paired with its name, which is used both in the failure message and to build
    // the expected error source.
    const struct {
        const char *member;
        Edit edit;
    } members[] = {
        {"EditProperties", [](QString &text) { return cEngine().EditProperties(text); }},
        {"EditSchedule", [](QString &text) { return cEngine().EditSchedule(text); }},
        {"EditDocumentation", [](QString &text) { return cEngine().EditDocumentation(text); }},
    };
    for (const auto &member : members) {
        // Empty text, an unclosed element and non-XML text all leave no element to edit.
        for (const QString &input : {QString(), QStringLiteral("<Properties>"), QStringLiteral("not xml")}) {
            QString text = input;
            // Each of the nine calls must raise object-not-set with a source naming the member,
            // before any dialog is shown, and leave the text as given.
            const Com::ComError error = errorOf([&] { member.edit(text); });
            EXPECT_EQ(error.number(), Com::ErrObjectNotSet) << member.member;
            EXPECT_EQ(error.source(),
                      QStringLiteral("Olmeret cEngine.%1() ").arg(QString::fromLatin1(member.member)));
            EXPECT_EQ(text, input);
        }
    }
    EXPECT_EQ(dialogs->shown, 0);
}

TEST_F(EditorsEngine, SettingsWithoutLanguagesOrTemplatesFailWithTheTrail)
{
    // Both the properties and the documentation edit need the configured languages, so after their
    // removal both fail with object-not-set and the strings stay as passed.
    removeConfiguredLanguages();
    const Com::ComError created = errorOf([] { cEngine().GetNewPropertyDefinition(); });
    EXPECT_EQ(created.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(created.source(), QStringLiteral("Olmeret cEngine.GetNewPropertyDefinition() "));
    QString properties = propertiesText;
    EXPECT_EQ(errorOf([&] { cEngine().EditProperties(properties); }).number(), Com::ErrObjectNotSet);
    QString documentation = documentationText;
    EXPECT_EQ(errorOf([&] { cEngine().EditDocumentation(documentation); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(properties, propertiesText);
    EXPECT_EQ(documentation, documentationText);

    // With the schedule template gone, creation fails in the template loader. The error keeps the
    // parser's DOM description, and its source lists each call from the innermost outwards.
    ASSERT_TRUE(QFile::remove(homePath(QStringLiteral("Templates/Schedule.xml"))));
    const Com::ComError schedule = errorOf([] { cEngine().GetNewScheduleDefinition(); });
    EXPECT_TRUE(schedule.description().startsWith(QStringLiteral("DOM : ")));
    EXPECT_EQ(schedule.source(),
              QStringLiteral(
                  "Olmeret General.GetPattern()  cScheduler.Create()  cEngine.GetNewScheduleDefinition() "));
    EXPECT_EQ(dialogs->shown, 0);
}

TEST_F(EditorsEngine, WithoutDialogsAnEditIsRefusedAloud)
{
    // Clears the runner SetUp installed. The edit must then fail with cannot-create-object, its
    // description naming the schedule form, and the text must stay as passed.
    Olmeret::DialogRunner::install(nullptr);
    QString schedule = scheduleText;
    const Com::ComError error = errorOf([&] { cEngine().EditSchedule(schedule); });
    EXPECT_EQ(error.number(), Com::ErrCannotCreateObject);
    EXPECT_TRUE(error.description().contains(QStringLiteral("frmSchedule")));
    EXPECT_EQ(error.source(), QStringLiteral("Olmeret cEngine.EditSchedule() "));
    EXPECT_EQ(schedule, scheduleText);
}

TEST_F(EditorsEngine, CreatableByItsProgId)
{
    // Registration makes the registry able to build a cEngine from its id; the created engine must
    // then produce a Schedule definition like one made directly.
    Olmeret::registerAll();
    const auto engine = Com::Registry::create<cEngine>(QStringLiteral("Olmeret.cEngine"));
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->GetNewScheduleDefinition().nodeName(), QStringLiteral("Schedule"));
}
