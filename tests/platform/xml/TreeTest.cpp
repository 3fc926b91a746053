/*
 * Exercises the Xml DOM tree: how loading treats whitespace, how text() gathers text and CDATA
 * from descendants, and how setText and setTextOf replace content. It also covers what xml()
 * writes, literal attribute access, node creation by DOM type code, and namespace declarations
 * when a branch is detached, moved or imported. The last test checks that revision() moves on
 * every change and on nothing else. Several tests replace a Document handle and keep using nodes
 * taken from it, which relies on a Node keeping its branch alive on its own.
 */
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Xml;

namespace {

// Loads text and fails the test with the parser's reason if loading fails. The document is still
// returned, so later expectations report what actually loaded.
Document parsed(const QString &text)
{
    Document doc;
    EXPECT_TRUE(doc.loadXML(text)) << doc.parseError().reason.toStdString();
    return doc;
}

} // namespace

TEST(XmlTree, WhitespaceBetweenElementsIsDroppedAndLeafTextKept)
{
    // Whitespace-only text that sits between elements is dropped. The spaces that are c's only
    // content are kept. Inside d, the spaces next to x and y stay because they belong to non-blank
    // text.
    Document doc = parsed(QStringLiteral("<a>\n  <b>  padded  </b>\n  <c>   </c>\n  <d>x <e/> y</d>\n</a>"));
    Node root = doc.documentElement();
    // Only b, c and d remain, because the newline-and-indent text nodes between them are gone.
    EXPECT_EQ(root.childNodes().length(), 3);
    EXPECT_EQ(root.firstChild().nodeName(), QStringLiteral("b"));
    EXPECT_EQ(root.firstChild().text(), QStringLiteral("  padded  "));
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/a/c")).text(), QStringLiteral("   "));
    // d's text is "x " plus e's empty text plus " y", so the two spaces meet: "x  y".
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/a/d")).text(), QStringLiteral("x  y"));
    // The output has no indentation, because the dropped whitespace nodes no longer exist to be
    // written.
    EXPECT_EQ(root.xml(), QStringLiteral("<a><b>  padded  </b><c>   </c><d>x <e/> y</d></a>"));
}

TEST(XmlTree, TextConcatenatesDescendantTextAndCData)
{
    // The comment and the processing instruction add nothing to text(). The CDATA content is taken
    // as it stands, and &amp; and &#xE9; arrive as the characters they reference.
    Document doc = parsed(QStringLiteral(
        "<a> one <!--no--><b><![CDATA[ <two> ]]></b><?pi no?>three&amp;&#xE9;</a>"));
    Node root = doc.documentElement();
    // Traced: " one " + " <two> " + "three&é" gives " one  <two> three&é".
    EXPECT_EQ(root.text(), QStringLiteral(" one  <two> three&\u00e9"));
    EXPECT_EQ(doc.text(), root.text());
    // The root's children are the text " one ", the comment, b, the processing instruction and the
    // final text. So item(2) is b, and its first child is the CDATA section.
    Node cdata = root.childNodes().item(2).firstChild();
    EXPECT_EQ(cdata.nodeType(), NodeType::CData);
    EXPECT_EQ(cdata.nodeName(), QStringLiteral("#cdata-section"));
    EXPECT_EQ(cdata.xml(), QStringLiteral("<![CDATA[ <two> ]]>"));
    EXPECT_EQ(root.childNodes().item(1).nodeType(), NodeType::Comment);
    // On a comment node text() gives the comment's body, although the parent's text() leaves
    // comments out.
    EXPECT_EQ(root.childNodes().item(1).text(), QStringLiteral("no"));
    EXPECT_EQ(root.firstChild().nodeName(), QStringLiteral("#text"));
}

TEST(XmlTree, SetTextChangesTheNodeOrReplacesAnElementsChildren)
{
    Document doc = parsed(QStringLiteral("<a><b>old<c/></b><![CDATA[cd]]><!--co--></a>"));
    Node root = doc.documentElement();
    Node b = root.firstChild();
    Node c = b.lastChild();
    // On an element, setText replaces every child with a single text node. In xml() the < and &
    // are escaped, but the double quote is left as it is in element content.
    b.setText(QStringLiteral("a < b & \"c\""));
    EXPECT_EQ(b.xml(), QStringLiteral("<b>a &lt; b &amp; \"c\"</b>"));
    EXPECT_EQ(b.childNodes().length(), 1);
    // c can still be used after b's children are replaced, but it no longer has a parent.
    EXPECT_TRUE(c.parentNode().isNull()); // replaced children live on while referenced
    Node cdata = root.childNodes().item(1);
    // The section keeps its CDATA type even though the new text holds "]]>", which one CDATA
    // section cannot contain as written. The reload at the end shows that the text still comes
    // back whole.
    cdata.setText(QStringLiteral("new ]]> end"));
    EXPECT_EQ(cdata.text(), QStringLiteral("new ]]> end"));
    EXPECT_EQ(cdata.nodeType(), NodeType::CData);
    root.lastChild().setText(QStringLiteral("comment"));
    EXPECT_EQ(root.lastChild().xml(), QStringLiteral("<!--comment-->"));
    // A null QString leaves the element with no child at all, not with an empty text node.
    b.setText(QString());
    EXPECT_FALSE(b.hasChildNodes());
    // The serialisation loads back to the same texts.
    const Document again = parsed(root.xml());
    EXPECT_EQ(again.documentElement().childNodes().item(1).text(), QStringLiteral("new ]]> end"));
}

// setTextOf gives a node the text that the source's text() reads, from any document and from
// itself, as setText would.
TEST(XmlTree, SetTextOfCopiesTheSourcesText)
{
    // The source mixes plain text, a CDATA section, a Latin-1 letter and a character outside the
    // BMP, which QString holds as a surrogate pair.
    Document from = parsed(QStringLiteral("<s><t>x <![CDATA[ <y> ]]>\u00e9 \U0001F600</t></s>"));
    const Node text = from.selectSingleNode(QStringLiteral("/s/t"));
    Document to = parsed(QStringLiteral("<a><b>old<c/></b><![CDATA[cd]]></a>"));
    Node b = to.documentElement().firstChild();
    Node cdata = to.documentElement().lastChild();
    // The cases cover element and CDATA targets, and sources that are an element, a lone text
    // node, the target itself and another document's root. Each expected value is read before the
    // change, which is what makes the self case meaningful.
    const std::pair<Node, Node> cases[] = {{b, text}, {cdata, text}, {cdata, text.firstChild()},
                                           {cdata, cdata}, {b, from.documentElement()}};
    for (const auto &[target, source] : cases) {
        const QString expected = source.text();
        Node changed = target;
        changed.setTextOf(source);
        EXPECT_EQ(changed.text(), expected);
    }
    // After getting text twice, b holds one text node, and the CDATA target is still a CDATA
    // section.
    EXPECT_EQ(b.childNodes().length(), 1);
    EXPECT_EQ(cdata.nodeType(), NodeType::CData);
    // Reloading the written tree gives back the CDATA text, so the text from setTextOf is written
    // in a form the parser accepts.
    EXPECT_EQ(parsed(to.documentElement().xml()).documentElement().lastChild().text(), cdata.text());
}

TEST(XmlTree, XmlIsUtf8MarkupWithoutDeclaration)
{
    // The XML declaration is read but is not reproduced by xml(), while the leading comment is
    // kept.
    Document doc = parsed(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<!--c--><r a=\"\u00e9&amp;&quot;\">\u20ac \U0001F600</r>"));
    // Document-level xml() ends each top-level node with a newline, and an element's xml() adds
    // none. é and € stay as characters, and only & and the quote inside the attribute are escaped.
    EXPECT_EQ(doc.xml(), QStringLiteral("<!--c-->\n<r a=\"\u00e9&amp;&quot;\">\u20ac \U0001F600</r>\n"));
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<r a=\"\u00e9&amp;&quot;\">\u20ac \U0001F600</r>"));
    Document fresh;
    fresh.appendChild(fresh.createElement(QStringLiteral("n"))).setAttribute(QStringLiteral("a"), QStringLiteral("\u00e9"));
    // A document built in code is written the same way, with the empty element in self-closing
    // form.
    EXPECT_EQ(fresh.xml(), QStringLiteral("<n a=\"\u00e9\"/>\n"));
}

TEST(XmlTree, AttributesReadAndWriteLiterally)
{
    // Attribute names are matched literally with their prefix, and the namespace declaration
    // xmlns:p reads like any other attribute.
    Document doc = parsed(QStringLiteral("<a x=\"1\" xmlns:p=\"urn:p\" p:y=\"2\"/>"));
    Node root = doc.documentElement();
    EXPECT_EQ(root.getAttribute(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(root.getAttribute(QStringLiteral("p:y")), QStringLiteral("2"));
    EXPECT_EQ(root.getAttribute(QStringLiteral("xmlns:p")), QStringLiteral("urn:p"));
    // A missing attribute gives a null QString, which is distinct from an empty value.
    EXPECT_TRUE(root.getAttribute(QStringLiteral("missing")).isNull());
    root.setAttribute(QStringLiteral("x"), QStringLiteral("a&b<\""));
    // Values are stored literally, so "&amp;" is kept as five characters and not decoded.
    root.setAttribute(QStringLiteral("z"), QStringLiteral("&amp;"));
    EXPECT_EQ(root.getAttribute(QStringLiteral("x")), QStringLiteral("a&b<\""));
    EXPECT_EQ(root.getAttribute(QStringLiteral("z")), QStringLiteral("&amp;"));
    Node attribute = doc.selectSingleNode(QStringLiteral("/a/@z"));
    EXPECT_EQ(attribute.nodeType(), NodeType::Attribute);
    // The attribute node's xml() escapes the stored ampersand again, so the value "&amp;" is
    // written as "&amp;amp;".
    EXPECT_EQ(attribute.xml(), QStringLiteral("z=\"&amp;amp;\""));
    // A name that is not a valid XML name raises ComError.
    EXPECT_THROW(root.setAttribute(QStringLiteral(" "), QStringLiteral("v")), Com::ComError);
}

TEST(XmlTree, CreateNodeMakesTheKnownTypesAndRefusesOthers)
{
    Document doc;
    // Type codes follow DOM node-type numbering: 1 element, 3 text, 4 CDATA section, 8 comment.
    EXPECT_EQ(doc.createNode(1, QStringLiteral("E")).nodeType(), NodeType::Element);
    EXPECT_EQ(doc.createNode(3, QString()).nodeType(), NodeType::Text);
    Node cdata = doc.createNode(4, QStringLiteral("ignored"));
    EXPECT_EQ(cdata.nodeType(), NodeType::CData);
    EXPECT_EQ(doc.createNode(8, QString()).nodeType(), NodeType::Comment);
    // createCDATASection keeps "]]>" in its text exactly as given.
    EXPECT_EQ(doc.createCDATASection(QStringLiteral("a]]>b")).text(), QStringLiteral("a]]>b"));
    Node qualified = doc.createNode(1, QStringLiteral("s:Body"), QStringLiteral("urn:s"));
    EXPECT_EQ(qualified.nodeName(), QStringLiteral("s:Body"));
    // Given a namespace URI, the element declares its own prefix, so its xml() is complete without
    // any ancestor.
    EXPECT_EQ(qualified.xml(), QStringLiteral("<s:Body xmlns:s=\"urn:s\"/>"));
    // Rejected inputs: elements with an empty, blank or spaced name, type 2, and the codes 0 and
    // 42. Each must raise error number 5 with source Xml.
    for (const auto &[type, name] : std::vector<std::pair<int, QString>>{
             {1, QString()}, {1, QStringLiteral("  ")}, {1, QStringLiteral("a b")},
             {2, QStringLiteral("x")}, {0, QStringLiteral("x")}, {42, QStringLiteral("x")}}) {
        try {
            doc.createNode(type, name);
            // Reached only if createNode returned instead of throwing.
            ADD_FAILURE() << "type " << type << " name '" << name.toStdString() << "' accepted";
        } catch (const Com::ComError &error) {
            EXPECT_EQ(error.number(), 5);
            EXPECT_EQ(error.source(), QStringLiteral("Xml"));
        }
    }
}

TEST(XmlTree, NamespacedBranchesStayCorrectWhenRemovedOrMoved)
{
    Document doc = parsed(QStringLiteral(
        "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a p:k=\"1\"><b/></p:a><c/></r>"));
    Node a = doc.documentElement().firstChild();
    // Writing a child on its own copies the declarations in scope from the root onto it: the
    // prefixed one first, then the default one, then the element's own attributes.
    EXPECT_EQ(a.xml(), QStringLiteral("<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:k=\"1\"><b/></p:a>"));
    doc.documentElement().removeChild(a);
    // After the document handle is replaced, a still holds its branch, and its output still
    // carries both declarations.
    doc = Document(); // the declaring ancestor is gone
    EXPECT_EQ(a.xml(), QStringLiteral("<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:k=\"1\"><b/></p:a>"));
    // Landing where the same declarations are in scope drops the added ones again.
    Document target = parsed(QStringLiteral("<t xmlns=\"urn:d\" xmlns:p=\"urn:p\"/>"));
    // Under an element that declares the same prefix and default namespace, the copied
    // declarations are left out of the output.
    target.documentElement().appendChild(a);
    EXPECT_EQ(target.documentElement().xml(),
              QStringLiteral("<t xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a p:k=\"1\"><b/></p:a></t>"));
    Document plain = parsed(QStringLiteral("<plain xml:lang=\"en\"><x xml:space=\"preserve\"/></plain>"));
    // The xml: prefix needs no declaration, so x keeps xml:space and gains nothing, even after its
    // old document is released.
    target.documentElement().appendChild(plain.documentElement().firstChild());
    plain = Document();
    EXPECT_EQ(target.documentElement().lastChild().xml(),
              QStringLiteral("<x xml:space=\"preserve\"/>"));
}

// An imported copy belongs to its new document and outlives the one it came from; the
// namespaces declared above the original come along.
TEST(XmlTree, ImportNodeCopiesIntoTheDocument)
{
    Document source = parsed(QStringLiteral(
        "<r xmlns:p=\"urn:p\"><p:a k=\"1\"><b>text</b><![CDATA[x < y]]></p:a><c/></r>"));
    Document target = parsed(QStringLiteral("<t/>"));
    Node deep;
    {
        // original lives only in this block. After source is reset, nothing but the imported
        // copies can hold that content.
        const Node original = source.documentElement().firstChild();
        deep = target.importNode(original, true);
        const Node shallow = target.importNode(original, false);
        // The import belongs to target but is not attached anywhere yet.
        EXPECT_EQ(deep.ownerDocument(), target);
        EXPECT_TRUE(deep.parentNode().isNull());
        // A shallow import keeps the element's attribute and the namespace declaration it
        // inherited, but none of its children.
        EXPECT_EQ(shallow.xml(), QStringLiteral("<p:a xmlns:p=\"urn:p\" k=\"1\"/>"));
        deep.firstChild().setText(QStringLiteral("changed"));
        // Changing the deep copy leaves the original's text unchanged, so the import is a copy and
        // not a shared branch.
        EXPECT_EQ(original.firstChild().text(), QStringLiteral("text"));
        source = Document();
    }
    // Appended after source and original are gone, the copy still brings its namespace declaration
    // and its CDATA section.
    target.documentElement().appendChild(deep);
    EXPECT_EQ(target.documentElement().xml(),
              QStringLiteral("<t><p:a xmlns:p=\"urn:p\" k=\"1\"><b>changed</b><![CDATA[x < y]]></p:a></t>"));
    try {
        // Importing a whole Document node raises ComError.
        target.importNode(parsed(QStringLiteral("<d/>")), true);
        ADD_FAILURE() << "a document was imported";
    } catch (const Com::ComError &) {
    }
}

// Every change renews the revision of the documents it touches, and nothing else does.
TEST(XmlTree, RevisionFollowsEveryChangeAndOnlyChanges)
{
    Document doc = parsed(QStringLiteral("<r><a>1</a><b x=\"1\"/></r>"));
    Document other = parsed(QStringLiteral("<o><c/></o>"));
    Node r = doc.documentElement();
    const Node detached = doc.createElement(QStringLiteral("d"));
    // Each step names its action and says whether doc's and other's revisions must change. The
    // steps run in order, so each one acts on the tree the earlier steps left.
    const struct {
        const char *what;
        std::function<void()> act;
        bool docChanges, otherChanges;
    } steps[] = {
        {"reads", [&] { (void)r.selectSingleNode(QStringLiteral("a")).text(); (void)r.xml(); (void)r.cloneNode(true); (void)r.selectNodes(QStringLiteral("//b")); }, false, false},
        {"a text", [&] { r.firstChild().firstChild().setText(QStringLiteral("2")); }, true, false},
        {"an element's text", [&] { r.firstChild().setText(QStringLiteral("3")); }, true, false},
        {"a text given what it holds", [&] { r.firstChild().firstChild().setText(QStringLiteral("3")); }, false, false},
        {"an attribute", [&] { r.lastChild().setAttribute(QStringLiteral("x"), QStringLiteral("2")); }, true, false},
        {"a detached branch", [&] { Node(detached).appendChild(doc.createElement(QStringLiteral("e"))); }, true, false},
        {"a move from another document", [&] { r.appendChild(other.documentElement().firstChild()); }, true, true},
        {"a removal", [&] { r.removeChild(r.lastChild()); }, true, false},
        {"a replacement", [&] { r.replaceChild(doc.createElement(QStringLiteral("f")), r.firstChild()); }, true, false},
        {"an insertion", [&] { r.insertBefore(doc.createElement(QStringLiteral("g")), r.firstChild()); }, true, false},
        {"a new root", [&] { doc.setDocumentElement(doc.createElement(QStringLiteral("s"))); }, true, false},
        {"a load", [&] { ASSERT_TRUE(doc.loadXML(QStringLiteral("<t/>"))); }, true, false},
    };
    // A setText with the text a node already holds leaves the revision alone. Moving a node out of
    // other changes both documents. Adding to a detached branch created by doc still changes doc.
    for (const auto &step : steps) {
        const quint64 before = doc.revision();
        const quint64 otherBefore = other.revision();
        step.act();
        EXPECT_EQ(doc.revision() != before, step.docChanges) << step.what;
        EXPECT_EQ(other.revision() != otherBefore, step.otherChanges) << step.what;
        // The two documents' revision values must differ after every step.
        EXPECT_NE(doc.revision(), other.revision()) << step.what;
    }
}
