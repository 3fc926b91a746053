#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Xml;

namespace {

QStringList texts(const NodeList &nodes)
{
    QStringList out;
    for (const Node &node : nodes)
        out << node.text();
    return out;
}

} // namespace

TEST(XmlSelect, ChildPathsDescendantsAndConstantPredicates)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral(
        "<Settings><Paths><Skins>s1</Skins><Skins>s2</Skins></Paths>"
        "<Languages><Language><Id>en</Id><Default>0</Default></Language>"
        "<Language><Id>fr</Id><Default>1</Default></Language></Languages></Settings>")));
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/Settings/Paths/Skins")).text(), QStringLiteral("s1"));
    EXPECT_EQ(texts(doc.selectNodes(QStringLiteral("/Settings/Paths/Skins"))),
              QStringList({QStringLiteral("s1"), QStringLiteral("s2")}));
    Node settings = doc.documentElement();
    EXPECT_EQ(settings.selectSingleNode(QStringLiteral("Paths/Skins")).text(), QStringLiteral("s1"));
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("Settings/Paths")), settings.firstChild());
    Node languages = settings.selectSingleNode(QStringLiteral("Languages"));
    EXPECT_EQ(languages.selectSingleNode(QStringLiteral("Language[Default='1']/Id")).text(),
              QStringLiteral("fr"));
    EXPECT_EQ(texts(doc.selectNodes(QStringLiteral("//Id"))),
              QStringList({QStringLiteral("en"), QStringLiteral("fr")}));
    EXPECT_EQ(languages.selectSingleNode(QStringLiteral(".")), languages);
    EXPECT_TRUE(settings.selectSingleNode(QStringLiteral("Nothing/Here")).isNull());
    EXPECT_EQ(settings.selectNodes(QStringLiteral("Nothing")).length(), 0);
    EXPECT_TRUE(settings.selectNodes(QStringLiteral("Nothing")).item(0).isNull());

    // A removed branch can still be searched from its own nodes.
    Node removed = settings.removeChild(languages);
    EXPECT_EQ(removed.selectNodes(QStringLiteral("Language/Id")).length(), 2);
    EXPECT_TRUE(doc.selectSingleNode(QStringLiteral("//Language")).isNull());
}

TEST(XmlSelect, BadPathsRaise)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<a/>")));
    for (const char *path : {"/a[", "a b", "", "count(/a)", "p:a"}) {
        try {
            doc.selectNodes(QString::fromLatin1(path));
            ADD_FAILURE() << path;
        } catch (const Com::ComError &error) {
            EXPECT_EQ(error.number(), 5) << path;
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(path))) << path;
        }
    }
    EXPECT_THROW(Node().selectSingleNode(QStringLiteral("a")), Com::ComError);
}
