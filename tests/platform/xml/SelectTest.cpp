/*
 * Tests selectSingleNode and selectNodes on Document and Node: absolute, relative and descendant
 * paths, '.', text-equality predicates, empty results, a removed branch, and errors. Malformed or
 * unsupported paths throw ComError number 5, and its description names the path. A table then
 * checks each short child path against its explicit-axis XPath form, node by node and for the
 * single-node form.
 */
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
    // From the document, a path without a leading slash starts at the document node, so
    // Settings/Paths reaches the root's first child.
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("Settings/Paths")), settings.firstChild());
    Node languages = settings.selectSingleNode(QStringLiteral("Languages"));
    EXPECT_EQ(languages.selectSingleNode(QStringLiteral("Language[Default='1']/Id")).text(),
              QStringLiteral("fr"));
    EXPECT_EQ(texts(doc.selectNodes(QStringLiteral("//Id"))),
              QStringList({QStringLiteral("en"), QStringLiteral("fr")}));
    EXPECT_EQ(languages.selectSingleNode(QStringLiteral(".")), languages);
    EXPECT_TRUE(settings.selectSingleNode(QStringLiteral("Nothing/Here")).isNull());
    EXPECT_EQ(settings.selectNodes(QStringLiteral("Nothing")).length(), 0);
    // item past the end gives a null Node instead of throwing.
    EXPECT_TRUE(settings.selectNodes(QStringLiteral("Nothing")).item(0).isNull());

    // A removed branch can still be searched from its own nodes.
    Node removed = settings.removeChild(languages);
    // The detached Languages subtree still answers relative paths, while the document no longer
    // finds any Language.
    EXPECT_EQ(removed.selectNodes(QStringLiteral("Language/Id")).length(), 2);
    EXPECT_TRUE(doc.selectSingleNode(QStringLiteral("//Language")).isNull());
}

TEST(XmlSelect, BadPathsRaise)
{
    Document doc;
    ASSERT_TRUE(doc.loadXML(QStringLiteral("<a/>")));
    // The cases are an unclosed predicate, two names split by a space, an empty path, a function
    // that yields a number instead of nodes, and a prefix bound to no namespace.
    for (const char *path : {"/a[", "a b", "", "count(/a)", "p:a"}) {
        try {
            doc.selectNodes(QString::fromLatin1(path));
            ADD_FAILURE() << path;
        } catch (const Com::ComError &error) {
            EXPECT_EQ(error.number(), 5) << path;
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(path))) << path;
        }
    }
    // A null Node has nothing to search from, so selecting through it throws too.
    EXPECT_THROW(Node().selectSingleNode(QStringLiteral("a")), Com::ComError);
}

// Child paths and text predicates are followed without XPath: they select exactly what libxml2's
// XPath selects for the same path written with explicit axes.
TEST(XmlSelect, FollowedPathsSelectWhatXPathSelects)
{
    Document doc;
    // The document mixes a prefixed a, an a in a default namespace, CDATA and mixed content inside
    // D, an empty D, and names with dots and hyphens, so matching by name and text must agree with
    // XPath in each of these cases.
    ASSERT_TRUE(doc.loadXML(QStringLiteral(
        "<r xmlns:p=\"urn:p\"><a><b>1</b><b>2</b></a><a><b>3</b></a><p:a><b>ns</b></p:a>"
        "<a xmlns=\"urn:d\"><b>default</b></a>"
        "<L><Id>x</Id><D>0</D></L><L><Id>y</Id><D><![CDATA[1]]></D></L><L><Id>z</Id><D>1<i/></D><D>2</D></L>"
        "<L><Id>w</Id><D>1<i>1</i></D></L><L><Id>v</Id><D/></L>"
        "<a.b-c><d_e>dots</d_e></a.b-c><text>t</text></r>")));
    const Node root = doc.documentElement();
    const struct {
        const char *followed;
        const char *xpath;
    } paths[] = {
        {"a/b", "child::a/child::b"},
        {"a", "child::a"},
        {"/r/a/b", "/child::r/child::a/child::b"},
        {"L[D='1']/Id", "child::L[child::D='1']/child::Id"},
        {"L[D=\"2\"]/Id", "child::L[child::D=\"2\"]/child::Id"},
        {"L[D='11']/Id", "child::L[child::D='11']/child::Id"},
        {"L[D='']/Id", "child::L[child::D='']/child::Id"},
        {"L[Nothing='1']", "child::L[child::Nothing='1']"},
        {"a.b-c/d_e", "child::a.b-c/child::d_e"},
        {"text", "child::text"},
        {"missing/b", "child::missing/child::b"},
        {"b", "child::b"},
    };
    for (const auto &path : paths) {
        const QString followed = QString::fromUtf8(path.followed);
        const QString xpath = QString::fromUtf8(path.xpath);
        const NodeList expected = root.selectNodes(xpath);
        const NodeList got = root.selectNodes(followed);
        ASSERT_EQ(got.length(), expected.length()) << path.followed;
        // The nodes must match one by one in document order, not just in count.
        for (qsizetype i = 0; i < got.length(); ++i)
            EXPECT_EQ(got.item(i), expected.item(i)) << path.followed << " #" << i;
        EXPECT_EQ(root.selectSingleNode(followed), root.selectSingleNode(xpath)) << path.followed;
    }
    EXPECT_EQ(texts(root.selectNodes(QStringLiteral("a/b"))),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // y matches through CDATA, and z matches because one D reads 1 despite its empty i. w's D
    // reads 11, so w is left out.
    EXPECT_EQ(texts(root.selectNodes(QStringLiteral("L[D='1']/Id"))), QStringList({QStringLiteral("y"), QStringLiteral("z")}));
    // A text node has no children to follow.
    const Node text = root.firstChild().firstChild().firstChild();
    // root.firstChild().firstChild().firstChild() is the text 1 inside the first a's first b.
    EXPECT_TRUE(text.selectSingleNode(QStringLiteral("b")).isNull());
}
