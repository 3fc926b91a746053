#include "controls/common/EditorAnswer.h"

#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using TestSupport::errorOf;

// An editor gets the text of a copy; a part the job lacks is refused before any editor opens.
TEST(EditorAnswer, TheEditorWorksOnACopyOfThePart)
{
    Xml::Document job;
    ASSERT_TRUE(job.loadXML(QStringLiteral("<JobDefinition><Schedule><Start>1</Start></Schedule></JobDefinition>")));
    const Xml::Node schedule = job.documentElement().firstChild();
    EXPECT_EQ(Controls::editorText(schedule), QStringLiteral("<Schedule><Start>1</Start></Schedule>"));
    EXPECT_EQ(job.documentElement().firstChild(), schedule);

    const Com::ComError missing = errorOf([] { Controls::editorText(Xml::Node()); });
    EXPECT_EQ(missing.number(), 91);
}

// What the editor answers becomes the part only when it has a root element; anything else is
// refused with 91, before the job changes.
TEST(EditorAnswer, OnlyAnAnswerWithARootIsTaken)
{
    const Xml::Node root = Controls::editedRoot(QStringLiteral("<Properties><Author>ann</Author></Properties>"));
    EXPECT_EQ(root.nodeName(), QStringLiteral("Properties"));
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("Author")).text(), QStringLiteral("ann"));

    for (const QString &answer : {QString(), QStringLiteral("   "), QStringLiteral("no XML"),
                                  QStringLiteral("<Properties>"), QStringLiteral("<a/><b/>")}) {
        const Com::ComError error = errorOf([&] { Controls::editedRoot(answer); });
        EXPECT_EQ(error.number(), 91) << answer.toStdString();
        EXPECT_EQ(error.source(), QString()) << answer.toStdString();
    }
}
