/*
 * Tests DisplayLanguages::read on Languages elements that languages() builds. The read lists the
 * ids in document order and selects the index of the last entry whose Default reads as one, or
 * index 0 when none does. A missing LanguageId or Default throws ComError number 91, and a Default
 * that is no number throws 13.
 */
#include "designer/catalog/DisplayLanguages.h"
#include "platform/com/ComError.h"

#include <gtest/gtest.h>

using Halvane::DisplayLanguages;

namespace {

// A Languages element of (id, default) pairs; a null text leaves that element out.
Xml::Node languages(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QString text = QStringLiteral("<Languages>");
    for (const auto &[id, mark] : entries) {
        text += QStringLiteral("<Language>");
        // CDATA keeps quotes and apostrophes in ids as they are; a null id or mark leaves out that
        // child element, which builds the broken entries.
        if (id)
            text += QStringLiteral("<LanguageId><![CDATA[%1]]></LanguageId>").arg(QString::fromUtf8(id));
        if (mark)
            text += QStringLiteral("<Default>%1</Default>").arg(QString::fromUtf8(mark));
        text += QStringLiteral("</Language>");
    }
    text += QStringLiteral("</Languages>");
    Xml::Document document;
    EXPECT_TRUE(document.loadXML(text));
    return document.documentElement();
}

} // namespace

TEST(DisplayLanguages, SelectsTheLastDefaultOrTheFirstEntry)
{
    struct Case {
        const char *name;
        Xml::Node list;
        qsizetype selected;
    };
    const Case cases[] = {
        {"second marked", languages({{"ENG", "0"}, {"ESP", "1"}, {"FRA", "0"}}), 1},
        {"two marked: the later", languages({{"ENG", "1"}, {"ESP", "1"}}), 1},
        {"none marked: the first", languages({{"ENG", "0"}, {"ESP", "0"}}), 0},
        {"read as a number", languages({{"ENG", "0"}, {"ESP", "01"}}), 1},
        {"a decimal one", languages({{"ENG", "0"}, {"ESP", "1.0"}}), 1},
        {"an id holding quotes", languages({{"O'Brien \"x\"", "1"}}), 0},
    };
    for (const Case &c : cases) {
        const DisplayLanguages read = DisplayLanguages::read(c.list);
        EXPECT_EQ(read.selected, c.selected) << c.name;
    }
    const DisplayLanguages read = DisplayLanguages::read(languages({{"ENG", "0"}, {"O'Brien \"x\"", "1"}}));
    EXPECT_EQ(read.ids, QStringList({QStringLiteral("ENG"), QStringLiteral("O'Brien \"x\"")}));
    // An empty list yields no ids.
    EXPECT_TRUE(DisplayLanguages::read(languages({})).ids.isEmpty());
}

TEST(DisplayLanguages, ABrokenLanguageIsAnError)
{
    struct Case {
        const char *name;
        Xml::Node list;
        qint32 number;
    };
    const Case cases[] = {
        {"no LanguageId", languages({{"ENG", "1"}, {nullptr, "0"}}), 91},
        {"no Default", languages({{"ENG", nullptr}}), 91},
        {"a Default that is no number", languages({{"ENG", "yes"}}), 13},
    };
    for (const Case &c : cases) {
        try {
            DisplayLanguages::read(c.list);
            // Reached only when read returns without throwing.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Com::ComError &error) {
            EXPECT_EQ(error.number(), c.number) << c.name;
        }
    }
}
