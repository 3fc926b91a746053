/*
 * Tests MergeLanguages, which completes a description's Languages list against the configured
 * languages and returns the id to show first. Each case builds a description and a configured list
 * from (id, mark) tables and passes newEntry as the factory for missing entries. It then checks
 * the returned id, the resulting entries in order, and that a second merge returns the same id and
 * leaves the XML unchanged. The last tests check how new entries look and which missing elements
 * raise object-not-set.
 */
#include "editors/General.h"
#include "platform/com/RuntimeError.h"
#include "tests/editors/EditorsTestSupport.h"

using namespace EditorsTests;

namespace {

// A description holding the given (LanguageId, Default) entries.
Xml::Node description(const Table &table)
{
    // Each entry's own text is text of followed by its id, so later checks can tell that an
    // existing entry's description survived the merge.
    QString text = QStringLiteral("<Description><Languages>");
    for (const auto &[id, mark] : entries(table))
        text += QStringLiteral("<Language><LanguageId><![CDATA[%1]]></LanguageId><Default>%2</Default>"
                               "<Description><![CDATA[text of %1]]></Description></Language>")
                    .arg(id, mark);
    return parse(text + QStringLiteral("</Languages></Description>"));
}

Xml::Node newEntry()
{
    // Called once for each language to add, so every added entry is a fresh element with an empty
    // id and description and a mark of 0.
    return parse(QStringLiteral("<Language><LanguageId/><Default>0</Default><Description/></Language>"));
}

} // namespace

TEST(EditorsLanguageMerge, CompletesTheDescriptionAndChoosesTheLanguageShown)
{
    const char *const apostrophe = "O'Brien";
    // The cases cover these rules. An own default that is still configured keeps its mark and is
    // shown. An own default no longer configured loses its mark and the settings' default is
    // marked instead. Missing languages are appended in configured order with mark 0, and ids
    // compare case-sensitively. When the settings mark no default, nothing new is marked, and the
    // shown id is the own configured default or else the first configured one. With no configured
    // language the shown id is empty.
    const struct {
        const char *name;
        Table definition;
        Table settings;
        Table merged;
        const char *shown;
    } cases[] = {
        {"own default is configured: kept and shown",
         {{"A", "1"}, {"B", "0"}},
         {{"A", "0"}, {"B", "1"}},
         {{"A", "1"}, {"B", "0"}},
         "A"},
        {"own default no longer configured: dropped, settings' default marked",
         {{"C", "1"}},
         {{"A", "1"}, {"B", "0"}},
         {{"C", "0"}, {"A", "1"}, {"B", "0"}},
         "A"},
        {"nothing marked: settings' default marked",
         {},
         {{"A", "1"}, {"B", "0"}},
         {{"A", "1"}, {"B", "0"}},
         "A"},
        {"missing languages added last in the configured order",
         {{"B", "1"}},
         {{"A", "1"}, {"B", "0"}, {"C", "0"}},
         {{"B", "1"}, {"A", "0"}, {"C", "0"}},
         "B"},
        {"ids compare with their letter case",
         {{"eng", "1"}},
         {{"ENG", "1"}},
         {{"eng", "0"}, {"ENG", "1"}},
         "ENG"},
        {"a mark without id stays; the settings' default is shown",
         {{"", "1"}},
         {{"A", "1"}},
         {{"", "1"}, {"A", "0"}},
         "A"},
        {"an id with an apostrophe is one id like any other",
         {{apostrophe, "1"}},
         {{"A", "1"}, {apostrophe, "0"}},
         {{apostrophe, "1"}, {"A", "0"}},
         apostrophe},
        // Settings that mark no default language never fail, and nothing new is marked.
        {"no settings default: own listed default shown",
         {{"B", "1"}},
         {{"A", "0"}, {"B", "0"}},
         {{"B", "1"}, {"A", "0"}},
         "B"},
        {"no settings default and nothing marked: first configured shown",
         {},
         {{"A", "0"}, {"B", "0"}},
         {{"A", "0"}, {"B", "0"}},
         "A"},
        {"no settings default, own default not configured: dropped, first configured shown",
         {{"C", "1"}},
         {{"A", "0"}},
         {{"C", "0"}, {"A", "0"}},
         "A"},
        {"no configured language: nothing shown", {{"A", "1"}}, {}, {{"A", "0"}}, ""},
    };
    for (const auto &c : cases) {
        // A fresh owner for each case, so no case sees entries added by an earlier one.
        const Xml::Node owner = description(c.definition);
        const QString shown =
            Olmeret::General::MergeLanguages(owner, configuredLanguages(c.settings), newEntry);
        const Xml::Node languages = owner.selectSingleNode(QStringLiteral("Languages"));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(entriesOf(languages), entries(c.merged)) << c.name;

        // A second merge finds nothing more to do.
        const QString before = owner.xml();
        EXPECT_EQ(Olmeret::General::MergeLanguages(owner, configuredLanguages(c.settings), newEntry),
                  QString::fromUtf8(c.shown))
            << c.name;
        EXPECT_EQ(owner.xml(), before) << c.name;
    }
}

TEST(EditorsLanguageMerge, NewEntriesHoldTheIdAndAnEmptyDescriptionInCdata)
{
    // B is added after A. The id is written as CDATA into the factory's empty element, the empty
    // Description also becomes CDATA, and A's text is left untouched.
    const Xml::Node owner = description({{"A", "1"}});
    Olmeret::General::MergeLanguages(owner, configuredLanguages({{"A", "1"}, {"B", "0"}}), newEntry);
    EXPECT_EQ(owner.selectSingleNode(QStringLiteral("Languages")).lastChild().xml(),
              QStringLiteral("<Language><LanguageId><![CDATA[B]]></LanguageId><Default>0</Default>"
                             "<Description><![CDATA[]]></Description></Language>"));
    EXPECT_EQ(owner.selectSingleNode(QStringLiteral("Languages/Language/Description")).text(),
              QStringLiteral("text of A"));
}

TEST(EditorsLanguageMerge, MissingElementsAreObjectNotSet)
{
    // Runs one merge and returns the error it raises, so each missing piece below is checked the
    // same way.
    const auto missing = [](const Xml::Node &owner, const Xml::Node &configured) {
        return errorOf([&] { Olmeret::General::MergeLanguages(owner, configured, newEntry); });
    };
    // A missing configured list, a description without Languages, and a configured entry without
    // LanguageId each raise object-not-set.
    const Com::ComError noSettings = missing(description({}), Xml::Node());
    EXPECT_EQ(noSettings.number(), Com::ErrObjectNotSet);
    EXPECT_EQ(noSettings.source(), QStringLiteral("Olmeret General.MergeLanguages() "));
    EXPECT_EQ(missing(parse(QStringLiteral("<Description/>")), configuredLanguages({{"A", "1"}})).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(
        missing(description({}),
                parse(QStringLiteral("<Languages><Language><Default>1</Default></Language></Languages>")))
            .number(),
        Com::ErrObjectNotSet);
}
