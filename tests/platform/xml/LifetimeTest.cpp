/*
 * Tests how Xml::Node and Xml::Document handles relate to the nodes they point at while trees are
 * edited, moved across documents, reloaded or dropped. Handles compare equal when they point at
 * the same node. A node held by a handle stays readable, together with its tree, after its
 * document handle, its parent or a reload has gone. Invalid edits raise Com::ComError with source
 * Xml and leave the tree unchanged. The last test runs thousands of seeded random edits and then
 * checks that every handle still held agrees with its parent and document.
 */
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/support/ComErrorTesting.h"

#include <gtest/gtest.h>

using namespace Xml;

namespace {

// Loads text into a fresh document and records a non-fatal failure with the parse reason; the
// document is returned even when loading fails.
Document parsed(const char *text)
{
    Document doc;
    EXPECT_TRUE(doc.loadXML(QString::fromUtf8(text))) << doc.parseError().reason.toStdString();
    return doc;
}

} // namespace

// Equality is by node identity, not content: the two b elements serialize alike but compare
// unequal, a clone is a different node, and two null handles compare equal.
TEST(XmlLifetime, HandlesToOneNodeCompareEqualAndCopiesDoNot)
{
    Document doc = parsed("<a><b>x</b><b>x</b></a>");
    Node first = doc.documentElement().firstChild();
    EXPECT_EQ(first, doc.selectSingleNode(QStringLiteral("/a/b")));
    EXPECT_EQ(first, doc.documentElement().childNodes().item(0));
    EXPECT_EQ(first.parentNode(), doc.documentElement());
    EXPECT_NE(first, first.nextSibling());
    EXPECT_NE(first, first.cloneNode(true));
    EXPECT_EQ(first.ownerDocument(), doc);
    EXPECT_EQ(Node(), Node());
    EXPECT_NE(first, Node());
}

// After removeChild, and after the document handle's scope ends, grandChild alone must keep its
// parent b and its owning document reachable, and that document must still show the removal.
TEST(XmlLifetime, DetachedNodesLiveWhileReferenced)
{
    Node removed;
    Node grandChild;
    {
        Document doc = parsed("<a><b><c>keep</c></b><d/></a>");
        removed = doc.documentElement().removeChild(doc.selectSingleNode(QStringLiteral("/a/b")));
        grandChild = removed.firstChild();
        EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<a><d/></a>"));
    } // the document handle is gone
    EXPECT_TRUE(removed.parentNode().isNull());
    EXPECT_EQ(removed.xml(), QStringLiteral("<b><c>keep</c></b>"));
    removed = Node(); // only a node inside the removed branch is left
    EXPECT_EQ(grandChild.text(), QStringLiteral("keep"));
    EXPECT_EQ(grandChild.parentNode().nodeName(), QStringLiteral("b"));
    EXPECT_EQ(grandChild.ownerDocument().documentElement().xml(), QStringLiteral("<a><d/></a>"));
}

// Reloading replaces the document's content, but an old node held by a handle keeps its old
// parent. An element created before the reload can still be appended under the new root.
TEST(XmlLifetime, NodesOutlivingTheirDocumentAndReloadedDocuments)
{
    Node element;
    Node created;
    {
        Document doc = parsed("<a><b>1</b></a>");
        element = doc.documentElement().firstChild();
        created = doc.createElement(QStringLiteral("new"));
        created.setText(QStringLiteral("t"));
        EXPECT_TRUE(doc.loadXML(QStringLiteral("<z/>"))); // old content lives on for `element`
        EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<z/>"));
        EXPECT_EQ(element.text(), QStringLiteral("1"));
        doc.documentElement().appendChild(created);
    }
    EXPECT_EQ(element.parentNode().xml(), QStringLiteral("<a><b>1</b></a>"));
    EXPECT_EQ(created.parentNode().xml(), QStringLiteral("<z><new>t</new></z>"));
}

// Appending a node from another document moves it: it leaves source, the same handle is returned,
// and it and its descendants then report target as their owner. Those handles keep working after
// source is dropped.
TEST(XmlLifetime, AppendMovesNodesAcrossDocumentsKeepingHandles)
{
    Document source = parsed("<s><item id=\"1\"><name>one</name></item><rest/></s>");
    Document target = parsed("<t/>");
    Node item = source.selectSingleNode(QStringLiteral("/s/item"));
    Node name = item.firstChild();
    EXPECT_EQ(target.documentElement().appendChild(item), item);
    EXPECT_EQ(source.documentElement().xml(), QStringLiteral("<s><rest/></s>"));
    EXPECT_EQ(target.documentElement().xml(),
              QStringLiteral("<t><item id=\"1\"><name>one</name></item></t>"));
    EXPECT_EQ(item.ownerDocument(), target);
    EXPECT_EQ(name.ownerDocument(), target);
    EXPECT_EQ(target.selectSingleNode(QStringLiteral("/t/item/name")), name);
    source = Document(); // the old document goes; the moved nodes stay with the new one
    name.setText(QStringLiteral("changed"));
    EXPECT_EQ(target.selectSingleNode(QStringLiteral("/t/item")).text(), QStringLiteral("changed"));

    // insertBefore and replaceChild move too; the replaced node lives on detached.
    Document other = parsed("<o><x/><y/></o>");
    Node x = other.selectSingleNode(QStringLiteral("/o/x"));
    // insertBefore gives <t><x/><item/></t>. replaceChild then swaps item for y, and item is left
    // detached but still the parent of name.
    target.documentElement().insertBefore(x, item);
    Node y = other.selectSingleNode(QStringLiteral("/o/y"));
    Node old = target.documentElement().replaceChild(y, item);
    EXPECT_EQ(old, item);
    EXPECT_EQ(target.documentElement().xml(), QStringLiteral("<t><x/><y/></t>"));
    EXPECT_EQ(other.documentElement().xml(), QStringLiteral("<o/>"));
    EXPECT_TRUE(item.parentNode().isNull());
    EXPECT_EQ(name.parentNode(), item);
}

// The two text nodes stay separate children, so the root holds b, c, 1 and 2 for a length of 4.
// insertBefore then reorders the text to read 21.
TEST(XmlLifetime, MovingWithinADocumentAndAdjacentTextKeepsNodesApart)
{
    Document doc = parsed("<a><b>1</b><c>2</c></a>");
    Node root = doc.documentElement();
    Node one = root.firstChild().firstChild();
    Node two = root.lastChild().firstChild();
    root.appendChild(one); // text beside text is not merged
    root.appendChild(two);
    EXPECT_EQ(root.xml(), QStringLiteral("<a><b/><c/>12</a>"));
    EXPECT_EQ(root.childNodes().length(), 4);
    EXPECT_EQ(one.nextSibling(), two);
    root.insertBefore(two, one);
    EXPECT_EQ(root.text(), QStringLiteral("21"));
}

TEST(XmlLifetime, InvalidMovesRaiseAndChangeNothing)
{
    Document doc = parsed("<a><b><c/></b><d/></a>");
    Node b = doc.selectSingleNode(QStringLiteral("/a/b"));
    Node c = doc.selectSingleNode(QStringLiteral("/a/b/c"));
    Node d = doc.selectSingleNode(QStringLiteral("/a/d"));
    // Runs the call, expects a ComError from Xml with a non-empty description, and returns its
    // number. The test expects 5 for each refused structural edit and 91 for calls made on or with
    // a null node.
    const auto number = [](auto &&call) {
        const Com::ComError error = TestSupport::errorOf(call);
        EXPECT_EQ(error.source(), QStringLiteral("Xml"));
        EXPECT_FALSE(error.description().isEmpty());
        return error.number();
    };
    EXPECT_EQ(number([&] { c.appendChild(b); }), 5);       // under itself
    EXPECT_EQ(number([&] { b.appendChild(b); }), 5);       // into itself
    EXPECT_EQ(number([&] { b.insertBefore(d, d); }), 5);   // reference not a child
    EXPECT_EQ(number([&] { b.removeChild(d); }), 5);       // not a child
    EXPECT_EQ(number([&] { b.replaceChild(c, d); }), 5);   // not a child
    EXPECT_EQ(number([&] { doc.appendChild(doc.createElement(QStringLiteral("second"))); }), 5);
    EXPECT_EQ(number([&] { doc.appendChild(doc.createTextNode(QStringLiteral("t"))); }), 5);
    // c has no children, so firstChild is a null handle.
    EXPECT_EQ(number([&] { c.firstChild().appendChild(b); }), 91); // nothing
    EXPECT_EQ(number([&] { b.appendChild(Node()); }), 91);
    EXPECT_EQ(number([&] { Node().xml(); }), 91);
    // After every refused call, the tree must serialize exactly as it was parsed.
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<a><b><c/></b><d/></a>"));
}

// Clones keep their owner document but have no parent until inserted. Appending the deep clone
// brings the b elements to 2, and a clone of the whole document is a different node with the same
// serialization.
TEST(XmlLifetime, CloneIsDeepOrShallowAndDetached)
{
    Document doc = parsed("<a k=\"v\"><b>t</b><![CDATA[x<y]]></a>");
    Node root = doc.documentElement();
    Node deep = root.cloneNode(true);
    Node shallow = root.cloneNode(false);
    EXPECT_EQ(deep.xml(), root.xml());
    EXPECT_EQ(shallow.xml(), QStringLiteral("<a k=\"v\"/>"));
    EXPECT_TRUE(deep.parentNode().isNull());
    EXPECT_EQ(deep.ownerDocument(), doc);
    root.appendChild(deep);
    EXPECT_EQ(root.lastChild(), deep);
    EXPECT_EQ(doc.selectNodes(QStringLiteral("//b")).length(), 2);

    Node copy = doc.cloneNode(true);
    EXPECT_EQ(copy.xml(), doc.xml());
    EXPECT_NE(copy, doc);
}

// A new document has no root until an element is appended. setDocumentElement swaps the root and
// detaches the old one, and replaceChild at document level swaps them back.
TEST(XmlLifetime, DocumentElementAndNewDocuments)
{
    Document doc;
    EXPECT_TRUE(doc.documentElement().isNull());
    EXPECT_EQ(doc.nodeType(), NodeType::Document);
    Node root = doc.createElement(QStringLiteral("Root"));
    doc.appendChild(root);
    EXPECT_EQ(doc.documentElement(), root);
    Node other = doc.createElement(QStringLiteral("Other"));
    doc.setDocumentElement(other);
    EXPECT_EQ(doc.documentElement(), other);
    EXPECT_TRUE(root.parentNode().isNull());
    // A document's serialization here ends with a newline and carries no XML declaration.
    EXPECT_EQ(doc.xml(), QStringLiteral("<Other/>\n"));
    doc.replaceChild(root, other);
    EXPECT_EQ(doc.documentElement(), root);
}

// Random moves, removals, clones, reloads and dropped handles across several documents; every
// handle left must stay usable and consistent with its tree (run it under ASan).
TEST(XmlLifetime, RandomSurgeryKeepsEveryHandleSound)
{
    std::vector<Document> docs(3);
    std::vector<Node> pool;
    unsigned state = 12345;
    // A seeded linear congruential generator, so every run makes the same choices. next(bound)
    // drops the low 8 bits and returns a value below bound.
    const auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    const QString fixture = QStringLiteral(
        "<r xmlns:p=\"urn:p\"><a k=\"1\"><p:b>t<c/></p:b><![CDATA[x]]></a><d>u</d><!--m--></r>");
    for (Document &doc : docs)
        ASSERT_TRUE(doc.loadXML(fixture));
    // Picks a random document's root one time in four, or whenever the pool is empty, and
    // otherwise a pooled handle. A pooled handle may be detached, a clone, or inside a tree its
    // document has already replaced.
    const auto any = [&]() -> Node {
        if (pool.empty() || next(4) == 0)
            return docs[next(3)].documentElement();
        return pool[next(unsigned(pool.size()))];
    };
    for (int step = 0; step < 3000; ++step) {
        try {
            switch (next(10)) {
            case 0: any().appendChild(any()); break;
            case 1: {
                Node node = any();
                // Skipping null and parentless nodes lets removeChild always be given a real child
                // of a real parent.
                if (node && node.parentNode())
                    pool.push_back(node.parentNode().removeChild(node));
                break;
            }
            case 2: pool.push_back(any().cloneNode(next(2) == 1)); break;
            case 3:
                if (!pool.empty())
                    pool.erase(pool.begin() + next(unsigned(pool.size())));
                break;
            case 4: {
                // Parsed documents keep names in a dictionary of their own; new ones do not.
                Document &doc = docs[next(3)];
                // Assigning a new Document drops this handle's tree while pooled handles may still
                // point into it.
                doc = Document();
                if (next(2))
                    EXPECT_TRUE(doc.loadXML(fixture));
                else
                    doc.appendChild(doc.createElement(QStringLiteral("fresh")));
                break;
            }
            case 5:
                for (const Node &node : any().selectNodes(QStringLiteral(".//*|.//text()")))
                    pool.push_back(node);
                break;
            case 6: any().setText(QStringLiteral("s%1").arg(step)); break;
            case 7: {
                Node parent = any();
                Node child = any();
                if (parent.hasChildNodes())
                    parent.replaceChild(child, parent.firstChild());
                break;
            }
            case 8: {
                Node parent = any();
                parent.insertBefore(any(), parent.lastChild());
                break;
            }
            default: pool.push_back(docs[next(3)].createElement(QStringLiteral("n%1").arg(step))); break;
            }
        } catch (const Com::ComError &error) {
            ASSERT_TRUE(error.number() == 5 || error.number() == 91) << error.number();
        }
        // Once the pool passes 200 handles, the oldest 100 are dropped, which can release the last
        // handles keeping an old tree alive.
        if (pool.size() > 200)
            pool.erase(pool.begin(), pool.begin() + 100);
    }
    // Every surviving element must serialize to something, appear among its parent's children with
    // the same owner, and have an owner whose serialization parses again. An owner that serializes
    // to nothing is replaced by a placeholder for that last check.
    for (const Node &node : pool) {
        ASSERT_FALSE(node.xml().isEmpty() && node.nodeType() == NodeType::Element);
        const Node parent = node.parentNode();
        if (!parent)
            continue;
        bool found = false;
        for (const Node &child : parent.childNodes())
            found = found || child == node;
        EXPECT_TRUE(found);
        EXPECT_EQ(parent.ownerDocument(), node.ownerDocument());
        Document check;
        EXPECT_TRUE(check.loadXML(node.ownerDocument().xml().isEmpty()
                                      ? QStringLiteral("<empty/>")
                                      : node.ownerDocument().xml()));
    }
}
