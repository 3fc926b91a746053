/*
 * Implements Node and NodeList over libxml2 nodes. Each Node holds a shared NodeRef naming a
 * libxml2 node and the DocData that owns its tree. Reads go straight to libxml2 structures, and
 * edits call owner->changed() before altering the tree so the revision moves. Moves between trees
 * go through checkInsertion and then move, which detaches, adopts and links. Selections first try
 * a small follower for simple child paths, parsed once per thread, and fall back to libxml2 XPath
 * with a per-thread cache of compiled expressions.
 */
#include "platform/xml/Dom.h"

#include "platform/xml/NodeRef.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"
#include "platform/xml/Tree.h"

#include <QAnyStringView>
#include <QHash>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <optional>

namespace Xml {

using detail::fromXml;
using detail::NodeRef;
using detail::raiseInvalid;
using detail::xmlText;

namespace {

bool isDocument(xmlNodePtr node)
{
    // HTML documents count as documents, so both kinds report type 9 and "#document".
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// Children are reachable only below elements and documents (an attribute's value and an
// entity reference's replacement are not separate nodes here).
bool hasReachableChildren(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE || isDocument(node);
}

QString qualifiedName(xmlNodePtr node)
{
    // The prefix comes from the node's namespace, so a node created as "x:Item" without a
    // namespace keeps its colon in its name instead.
    if (node->ns && node->ns->prefix)
        return fromXml(node->ns->prefix) + QLatin1Char(':') + fromXml(node->name);
    return fromXml(node->name);
}

QString typeName(xmlNodePtr node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
        return QStringLiteral("text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("CDATA section");
    case XML_COMMENT_NODE:
        return QStringLiteral("comment");
    case XML_ATTRIBUTE_NODE:
        return QStringLiteral("attribute");
    case XML_PI_NODE:
        return QStringLiteral("processing instruction");
    case XML_DOCUMENT_NODE:
        return QStringLiteral("document");
    default:
        return QStringLiteral("node");
    }
}

// The walk covers the whole subtree in document order, CDATA included.
void appendDescendantText(xmlNodePtr top, QByteArray &out)
{
    detail::forEachInTree(top, [&out](xmlNodePtr node) {
        // Attribute values are text nodes under attribute nodes, and the parent test keeps them
        // out of an element's text.
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            && node->parent && node->parent->type != XML_ATTRIBUTE_NODE && node->content)
            out.append(reinterpret_cast<const char *>(node->content));
    });
}

QString attributeValue(xmlAttrPtr attr)
{
    QByteArray value;
    // The value may be split over several text nodes, which are joined in order.
    for (xmlNodePtr text = attr->children; text; text = text->next) {
        if (text->content)
            value.append(reinterpret_cast<const char *>(text->content));
    }
    return QString::fromUtf8(value);
}

xmlAttrPtr findAttribute(xmlNodePtr element, const QString &name)
{
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        if (qualifiedName(reinterpret_cast<xmlNodePtr>(attr)) == name)
            return attr;
    }
    return nullptr;
}

void setAttributeValue(xmlAttrPtr attr, const QByteArray &value)
{
    // The old value nodes are freed and one new text node is linked in by hand as the only child.
    // An empty value still gets a node with empty text.
    xmlFreeNodeList(attr->children);
    xmlNodePtr text = xmlNewDocText(attr->doc, xmlText(value));
    text->parent = reinterpret_cast<xmlNodePtr>(attr);
    attr->children = attr->last = text;
}

// Checks that `child` may be put under `parent` before `reference`, where `leaving` goes.
void checkInsertion(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference,
                    xmlNodePtr leaving = nullptr)
{
    // Only elements and documents accept children.
    if (!hasReachableChildren(parent))
        raiseInvalid(QStringLiteral("A %1 cannot have child nodes.").arg(typeName(parent)));
    if (child->type != XML_ELEMENT_NODE && child->type != XML_TEXT_NODE
        && child->type != XML_CDATA_SECTION_NODE && child->type != XML_COMMENT_NODE
        && child->type != XML_PI_NODE)
        raiseInvalid(QStringLiteral("A %1 cannot be inserted as a child node.").arg(typeName(child)));
    // A node cannot go under itself or its own descendant, which would make a cycle.
    if (detail::isAncestorOrSelf(child, parent))
        raiseInvalid(QStringLiteral("A node cannot be inserted under itself."));
    if (reference && reference->parent != parent)
        raiseInvalid(QStringLiteral("The reference node is not a child of this node."));
    // A document accepts no top-level text and at most one element.
    if (isDocument(parent)) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            raiseInvalid(QStringLiteral("Text cannot be inserted at the top level of a document."));
        if (child->type == XML_ELEMENT_NODE) {
            xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
            // The existing root passes when it is the node being inserted, since that only moves
            // it, or when it is the node being replaced.
            if (root && root != child && root != leaving)
                raiseInvalid(QStringLiteral("Only one top level element is allowed in an XML document."));
        }
    }
}

// Moves `child` (from wherever it is, also another document) under `parent` before `reference`.
void move(NodeRef &parent, xmlNodePtr child, xmlNodePtr reference)
{
    // The old owner is marked changed before detaching, because the tree the child leaves changes
    // too, even when it belongs to another document.
    static_cast<NodeRef *>(child->_private)->owner->changed();
    parent.owner->changed();
    detail::detach(child);
    // The child and its subtree pass to the parent's DocData, so a node from another document is
    // owned here from now on.
    detail::adopt(child, parent.owner);
    detail::link(parent.node, child, reference);
}

// A path the DOM follows itself, selecting what XPath would: child steps by name (no prefix, so
// elements in no namespace), each with at most one predicate comparing a child element's text
// with a literal ("Language[Default='1']"), from the node or, after a leading "/", from its
// document. Anything else goes to libxml2's XPath.
struct Step {
    QByteArray name;
    // Empty means the step has no predicate.
    QByteArray testChild; // empty: no predicate
    // The literal's UTF-8 bytes, compared with the test child's text.
    QByteArray literal;
};

struct SimplePath {
    // A leading "/" makes the path start at the document instead of this node.
    bool absolute = false;
    std::vector<Step> steps;
};

bool isNameStart(QChar c)
{
    // Only ASCII letters and underscore count here. Any other name goes to the XPath fallback.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Reads an ASCII name at `at`; empty when there is none.
QByteArray readName(const QString &path, qsizetype &at)
{
    const qsizetype start = at;
    if (at < path.size() && isNameStart(path[at])) {
        while (at < path.size() && isNameChar(path[at]))
            ++at;
    }
    // Latin-1 loses nothing, since only ASCII characters were accepted.
    return path.mid(start, at - start).toLatin1();
}

// Walk-through for "Language[Default='1']". The name is "Language". The '[' leads to the test
// child "Default", then '=', then a quote with its matching close followed by ']'. The literal is
// "1", and the position moves past ']' to the end. Forms such as "//Name", ".", a trailing "/", or
// a predicate with spaces give nullopt and go to XPath.
std::optional<SimplePath> simplePath(const QString &path)
{
    SimplePath simple;
    qsizetype at = 0;
    if (path.startsWith(u'/')) {
        simple.absolute = true;
        at = 1;
    }
    while (true) {
        Step step;
        step.name = readName(path, at);
        if (step.name.isEmpty())
            return std::nullopt;
        if (at < path.size() && path[at] == u'[') {
            ++at;
            step.testChild = readName(path, at);
            // The check at+1 < size guarantees that a character follows '=' before it is read as
            // the quote.
            if (step.testChild.isEmpty() || at + 1 >= path.size() || path[at] != u'=')
                return std::nullopt;
            const QChar quote = path[++at];
            // An unquoted value gets -1, so the path goes to XPath.
            const qsizetype close = quote == u'\'' || quote == u'"' ? path.indexOf(quote, at + 1) : -1;
            if (close < 0 || close + 1 >= path.size() || path[close + 1] != u']')
                return std::nullopt;
            // The literal is taken as it stands, with no escape handling.
            step.literal = path.mid(at + 1, close - at - 1).toUtf8();
            // The position moves past the closing quote and ']'.
            at = close + 2;
        }
        simple.steps.push_back(std::move(step));
        if (at == path.size())
            return simple;
        if (path[at] != u'/')
            return std::nullopt;
        ++at;
    }
}

bool isNamed(xmlNodePtr node, const QByteArray &name)
{
    // A name matches only an element in no namespace, as an unprefixed XPath name test does. An
    // element under a default namespace is not matched.
    return node->type == XML_ELEMENT_NODE && !node->ns
        && std::strcmp(reinterpret_cast<const char *>(node->name), name.constData()) == 0;
}

// The XPath string-value of an element: its descendant text, CDATA included.
bool textEquals(xmlNodePtr element, const QByteArray &value)
{
    xmlNodePtr only = element->children;
    // An element with no children equals only an empty literal.
    if (!only)
        return value.isEmpty();
    // A single text or CDATA child is compared without building a copy.
    if (!only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
        return value == reinterpret_cast<const char *>(only->content);
    QByteArray text;
    appendDescendantText(element, text);
    return text == value;
}

bool passes(xmlNodePtr element, const Step &step)
{
    if (step.testChild.isEmpty())
        return true;
    // The step passes when any child of that name has the text, following XPath's any-match
    // comparison on node sets.
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (isNamed(child, step.testChild) && textEquals(child, step.literal))
            return true;
    }
    return false;
}

// Visits in document order what the steps from `index` on select below `from`, until `visit`
// returns true; returns whether it did.
template <class Visit>
bool follow(xmlNodePtr from, const std::vector<Step> &steps, size_t index, Visit &visit)
{
    // Steps only go down, and siblings are visited in order. Everything selected under one child
    // therefore precedes what lies under the next child, which gives document order.
    for (xmlNodePtr child = from->children; child; child = child->next) {
        if (!isNamed(child, steps[index].name) || !passes(child, steps[index]))
            continue;
        // A visit that returns true ends the whole walk.
        if (index + 1 == steps.size() ? visit(child) : follow(child, steps, index + 1, visit))
            return true;
    }
    return false;
}

// The parse of a path, kept per thread: the model follows the same few literal paths for every
// item of a large document, and parsing one costs about as much as following it.
const std::optional<SimplePath> &parsedPath(const QString &path)
{
    // Paths that are not simple are cached too, as nullopt, so repeated XPath-only paths skip the
    // parse as well.
    thread_local QHash<QString, std::optional<SimplePath>> parsed;
    if (const auto it = parsed.constFind(path); it != parsed.constEnd())
        return it.value();
    // At 256 entries the whole cache is emptied rather than evicting one entry.
    if (parsed.size() >= 256)
        parsed.clear();
    // The reference returned points into the hash and stays usable only until the next lookup
    // inserts.
    return parsed.insert(path, simplePath(path)).value();
}

// Runs `visit` over the nodes a simple path selects; false when the path is not simple. The
// parsed path is the cache's own, so `visit` must not look up paths itself.
template <class Visit>
bool followSimple(const NodeRef &self, const QString &path, Visit visit)
{
    const std::optional<SimplePath> &simple = parsedPath(path);
    if (!simple)
        return false;
    // A relative path starts at this node, and an absolute one at the owner's document.
    xmlNodePtr from = simple->absolute ? reinterpret_cast<xmlNodePtr>(self.owner->doc) : self.node;
    // A path from a node that cannot have children selects nothing, but it was still handled here.
    if (hasReachableChildren(from))
        follow(from, simple->steps, 0, visit);
    return true;
}

// Compiled paths and one evaluation context, kept per thread: compiling a path and making a
// context (which registers every XPath function) cost more than most evaluations.
class XPathCache {
public:
    ~XPathCache()
    {
        // Compiled expressions are freed before the context.
        clear();
        xmlXPathFreeContext(m_context);
    }

    xmlXPathCompExprPtr compiled(const QString &path)
    {
        if (const auto it = m_compiled.constFind(path); it != m_compiled.constEnd())
            return it.value();
        // Like the path cache, this one is emptied whole once it holds 256 entries.
        if (m_compiled.size() >= 256)
            clear();
        xmlXPathCompExprPtr expression = xmlXPathCompile(xmlText(path.toUtf8()));
        // A path that fails to compile is not cached, so each later call compiles it again.
        if (expression)
            m_compiled.insert(path, expression);
        return expression;
    }

    xmlXPathContextPtr context(xmlDocPtr doc, xmlNodePtr node)
    {
        // One context is made on first use and reused for every document and node afterwards.
        if (!m_context)
            m_context = xmlXPathNewContext(doc);
        m_context->doc = doc;
        m_context->node = node;
        // The size and position go back to -1, the values libxml2 gives a new context, so nothing
        // carries over from a previous evaluation.
        m_context->contextSize = -1;
        m_context->proximityPosition = -1;
        return m_context;
    }

private:
    void clear()
    {
        for (xmlXPathCompExprPtr expression : std::as_const(m_compiled))
            xmlXPathFreeCompExpr(expression);
        m_compiled.clear();
    }

    QHash<QString, xmlXPathCompExprPtr> m_compiled;
    xmlXPathContextPtr m_context = nullptr;
};

struct XPathResult {
    xmlXPathObjectPtr object = nullptr;
    ~XPathResult() { xmlXPathFreeObject(object); }
};

void evaluate(const NodeRef &self, const QString &path, XPathResult &result)
{
    detail::ensureInitialised();
    // Errors libxml2 reports during compiling or evaluation are captured for the message below.
    detail::ErrorCapture capture;
    thread_local XPathCache cache;
    if (xmlXPathCompExprPtr compiled = cache.compiled(path))
        result.object = xmlXPathCompiledEval(compiled, cache.context(self.owner->doc, self.node));
    if (!result.object) {
        raiseInvalid(QStringLiteral("The selection path \"%1\" is not valid: %2")
                         .arg(path, capture.failed() ? capture.message()
                                                     : QStringLiteral("Invalid expression")));
    }
    // A path that yields a number or a string, such as "count(x)", raises here.
    if (result.object->type != XPATH_NODESET)
        raiseInvalid(QStringLiteral("The selection path \"%1\" does not select nodes.").arg(path));
}

} // namespace

bool Node::operator==(const Node &other) const
{
    // Equality compares the shared NodeRef, so handles match only when they share one. Handles to
    // a node and to its copy never match.
    return d == other.d;
}

NodeType Node::nodeType() const
{
    xmlNodePtr node = NodeRef::of(*this).node;
    if (isDocument(node))
        return NodeType::Document;
    // libxml2's DTD type has the value 14, and it is reported as 10.
    if (node->type == XML_DTD_NODE)
        return static_cast<NodeType>(10); // the DOM's number for a document type
    // The remaining libxml2 type numbers already equal the DOM's: element 1, attribute 2, text 3,
    // CDATA 4, processing instruction 7, comment 8.
    return static_cast<NodeType>(node->type);
}

quint64 Node::revision() const
{
    // The revision belongs to the DocData, so all nodes of one document report the same number.
    return NodeRef::of(*this).owner->revision;
}

QString Node::nodeName() const
{
    xmlNodePtr node = NodeRef::of(*this).node;
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return qualifiedName(node);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        // Other nodes report their libxml2 name, for example a processing instruction's target.
        return fromXml(node->name);
    }
}

QString Node::text() const
{
    xmlNodePtr node = NodeRef::of(*this).node;
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return fromXml(node->content);
    case XML_ATTRIBUTE_NODE:
        return attributeValue(reinterpret_cast<xmlAttrPtr>(node));
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: {
        // The usual leaf: one text child, no concatenation needed.
        xmlNodePtr only = node->children;
        // The usual leaf with a single text child is converted directly, without building a
        // buffer.
        if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
            return fromXml(only->content);
        QByteArray value;
        appendDescendantText(node, value);
        return QString::fromUtf8(value);
    }
    default:
        // Other node types, such as a DTD or an entity reference, have no text here.
        return {};
    }
}

namespace {

// The text of the node (as Node::setText) from its UTF-8 bytes.
void setTextBytes(NodeRef &self, const QByteArray &value)
{
    xmlNodePtr node = self.node;
    // The mark is checked before changed() moves the revision. It is kept only when the content
    // was known loadable, the node is text or CDATA, and the new bytes pass loadableText. A
    // comment, an attribute or an element loses the mark.
    const bool staysLoadable = self.owner->knownLoadable()
        && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && detail::loadableText(value);
    self.owner->changed();
    if (staysLoadable)
        self.owner->loadable = self.owner->revision;
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContent(node, xmlText(value));
        return;
    case XML_ATTRIBUTE_NODE:
        setAttributeValue(reinterpret_cast<xmlAttrPtr>(node), value);
        return;
    case XML_ELEMENT_NODE:
        // The old children are discarded one by one. An empty value then leaves the element with
        // no child at all, not an empty text node.
        while (node->children)
            detail::discard(node->children);
        if (!value.isEmpty())
            detail::link(node, xmlNewDocText(node->doc, xmlText(value)), nullptr);
        return;
    default:
        // Documents, DTDs and other node types refuse new text.
        raiseInvalid(QStringLiteral("The text of a %1 cannot be set.").arg(typeName(node)));
    }
}

} // namespace

void Node::setText(const QString &text)
{
    NodeRef &self = NodeRef::of(*this);
    xmlNodePtr node = self.node;
    // A text given what it holds stays untouched: a long unedited script, saved again, is then
    // neither converted nor copied.
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content
        && QAnyStringView::equal(QUtf8StringView(reinterpret_cast<const char *>(node->content)), text))
        return;
    // A changed text is converted to UTF-8 once and stored through setTextBytes.
    setTextBytes(self, text.toUtf8());
}

void Node::setTextOf(const Node &source)
{
    // A copy of the bytes, also when the source is this node, whose content the setting frees.
    xmlNodePtr from = NodeRef::of(source).node;
    QByteArray value;
    switch (from->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        value = QByteArray(reinterpret_cast<const char *>(from->content));
        break;
    case XML_ATTRIBUTE_NODE:
        value = attributeValue(reinterpret_cast<xmlAttrPtr>(from)).toUtf8();
        break;
    default:
        // Elements and documents give their descendant text, the same string that text() returns.
        appendDescendantText(from, value);
    }
    // value is a separate copy, so freeing this node's own content while setting it does no harm.
    setTextBytes(NodeRef::of(*this), value);
}

QString Node::xml() const
{
    xmlNodePtr node = NodeRef::of(*this).node;
    QByteArray out;
    detail::serialise(node, [&out](const char *data, int length) {
        out.append(data, length);
        return true;
    });
    // libxml2 writes an attribute as ` name="value"`, and the leading space is dropped.
    if (node->type == XML_ATTRIBUTE_NODE && out.startsWith(' '))
        out.remove(0, 1);
    return QString::fromUtf8(out);
}

Document Node::ownerDocument() const
{
    const NodeRef &self = NodeRef::of(*this);
    // A document has no owner document and gets a null one.
    if (isDocument(self.node))
        return Document(std::shared_ptr<detail::NodeRef>());
    return NodeRef::wrapDocument(self.owner);
}

Node Node::parentNode() const
{
    const NodeRef &self = NodeRef::of(*this);
    // An attribute reports no parent, although libxml2 links it to its element.
    if (self.node->type == XML_ATTRIBUTE_NODE)
        return {};
    return NodeRef::wrap(self.node->parent, self.owner);
}

Node Node::firstChild() const
{
    const NodeRef &self = NodeRef::of(*this);
    return hasReachableChildren(self.node) ? NodeRef::wrap(self.node->children, self.owner) : Node();
}

Node Node::lastChild() const
{
    const NodeRef &self = NodeRef::of(*this);
    return hasReachableChildren(self.node) ? NodeRef::wrap(self.node->last, self.owner) : Node();
}

Node Node::nextSibling() const
{
    const NodeRef &self = NodeRef::of(*this);
    // An attribute has no siblings here, since its neighbours are other attributes.
    return self.node->type == XML_ATTRIBUTE_NODE ? Node() : NodeRef::wrap(self.node->next, self.owner);
}

Node Node::previousSibling() const
{
    const NodeRef &self = NodeRef::of(*this);
    return self.node->type == XML_ATTRIBUTE_NODE ? Node() : NodeRef::wrap(self.node->prev, self.owner);
}

bool Node::hasChildNodes() const
{
    const NodeRef &self = NodeRef::of(*this);
    // True only for an element or document that has at least one child.
    return hasReachableChildren(self.node) && self.node->children;
}

NodeList Node::childNodes() const
{
    const NodeRef &self = NodeRef::of(*this);
    std::vector<Node> nodes;
    if (hasReachableChildren(self.node)) {
        for (xmlNodePtr child = self.node->children; child; child = child->next)
            nodes.push_back(NodeRef::wrap(child, self.owner));
    }
    return NodeList(std::move(nodes));
}

Node Node::appendChild(const Node &child)
{
    // A null reference means the child goes at the end.
    return insertBefore(child, Node());
}

Node Node::insertBefore(const Node &child, const Node &reference)
{
    NodeRef &self = NodeRef::of(*this);
    xmlNodePtr node = NodeRef::of(child).node;
    xmlNodePtr before = reference.isNull() ? nullptr : NodeRef::of(reference).node;
    checkInsertion(self.node, node, before);
    // Inserting a node before itself passes the checks and leaves the tree untouched.
    if (node != before)
        move(self, node, before);
    return child;
}

Node Node::removeChild(const Node &child)
{
    NodeRef &self = NodeRef::of(*this);
    xmlNodePtr node = NodeRef::of(child).node;
    // This rejects a node that is not a direct child, and also an attribute whose parent is this
    // element.
    if (node->parent != self.node || node->type == XML_ATTRIBUTE_NODE)
        raiseInvalid(QStringLiteral("The node to remove is not a child of this node."));
    // Only this document is marked changed, since the child belongs to it. The detached node stays
    // alive while a handle refers to it.
    self.owner->changed();
    detail::detach(node);
    return child;
}

Node Node::replaceChild(const Node &newChild, const Node &oldChild)
{
    NodeRef &self = NodeRef::of(*this);
    xmlNodePtr incoming = NodeRef::of(newChild).node;
    xmlNodePtr outgoing = NodeRef::of(oldChild).node;
    if (outgoing->parent != self.node || outgoing->type == XML_ATTRIBUTE_NODE)
        raiseInvalid(QStringLiteral("The node to replace is not a child of this node."));
    // Replacing a node with itself is a no-op and leaves the revision unchanged.
    if (incoming == outgoing)
        return oldChild;
    // The outgoing node is passed as the one leaving, so replacing a document's root with another
    // element passes the single-root rule.
    checkInsertion(self.node, incoming, outgoing, outgoing);
    // The new node is linked before the old one and the old one is then detached, so the new node
    // takes its exact position.
    move(self, incoming, outgoing);
    detail::detach(outgoing);
    return oldChild;
}

Node Node::cloneNode(bool deep) const
{
    const NodeRef &self = NodeRef::of(*this);
    xmlNodePtr node = self.node;
    if (isDocument(node)) {
        // For xmlCopyDoc, 1 copies the whole tree and 0 copies only the document node.
        xmlDocPtr copy = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), deep ? 1 : 0);
        detail::clearHandles(reinterpret_cast<xmlNodePtr>(copy));
        return NodeRef::wrapDocument(std::make_shared<detail::DocData>(copy));
    }
    xmlNodePtr copy = node->type == XML_ATTRIBUTE_NODE
        ? reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(node)))
        : xmlDocCopyNode(node, node->doc, deep ? 1 : 2);
    detail::clearHandles(copy);
    // The copy belongs to the same document as the original but is in no tree until it is
    // inserted.
    return NodeRef::wrap(copy, self.owner);
}

QString Node::getAttribute(const QString &name) const
{
    xmlNodePtr node = NodeRef::of(*this).node;
    if (node->type != XML_ELEMENT_NODE)
        return {};
    // Attributes are matched by their qualified name as written, for example "x:id".
    if (xmlAttrPtr attr = findAttribute(node, name))
        return attributeValue(attr);
    // Namespace declarations are not stored as attributes in libxml2, so "xmlns" and "xmlns:p" are
    // read from the element's own declarations. "xmlns:x" gives the prefix "x", and "xmlns" gives
    // an empty one, meaning the default namespace.
    if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"))) {
        const QByteArray prefix = name.mid(6).toUtf8();
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
            if (prefix.isEmpty() ? !ns->prefix : xmlStrEqual(ns->prefix, xmlText(prefix)))
                return fromXml(ns->href);
        }
    }
    return {};
}

void Node::setAttribute(const QString &name, const QString &value)
{
    NodeRef &self = NodeRef::of(*this);
    xmlNodePtr node = self.node;
    if (node->type != XML_ELEMENT_NODE)
        raiseInvalid(QStringLiteral("A %1 has no attributes.").arg(typeName(node)));
    const QByteArray qname = name.toUtf8();
    if (xmlValidateQName(xmlText(qname), 0) != 0)
        raiseInvalid(QStringLiteral("\"%1\" is not a valid attribute name.").arg(name));
    self.owner->changed();
    const QByteArray text = value.toUtf8();
    // An existing attribute with the same qualified name gets its value replaced in place.
    if (xmlAttrPtr attr = findAttribute(node, name)) {
        setAttributeValue(attr, text);
        return;
    }
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        const QByteArray prefix = name.left(colon).toUtf8();
        const QByteArray local = name.mid(colon + 1).toUtf8();
        // "xmlns:x" declares a namespace on the element. A bare "xmlns" has no colon and is stored
        // below as an ordinary attribute.
        if (prefix == "xmlns") {
            xmlNewNs(node, xmlText(text), xmlText(local));
            return;
        }
        // The prefix is resolved from the declarations in scope. An unknown prefix leaves the full
        // "p:name" as a plain attribute name.
        if (xmlNsPtr ns = xmlSearchNs(node->doc, node, xmlText(prefix))) {
            xmlNewNsProp(node, ns, xmlText(local), xmlText(text));
            return;
        }
    }
    xmlNewProp(node, xmlText(qname), xmlText(text));
}

Node Node::selectSingleNode(const QString &path) const
{
    const NodeRef &self = NodeRef::of(*this);
    xmlNodePtr found = nullptr;
    // Returning true stops the walk at the first match, which comes first in document order.
    if (followSimple(self, path, [&found](xmlNodePtr node) {
            found = node;
            return true;
        }))
        return NodeRef::wrap(found, self.owner);
    XPathResult result;
    evaluate(self, path, result);
    const xmlNodeSetPtr set = result.object->nodesetval;
    for (int i = 0; set && i < set->nodeNr; ++i) {
        // XPath namespace nodes are xmlNs records, not nodes, and are skipped.
        if (set->nodeTab[i]->type != XML_NAMESPACE_DECL)
            return NodeRef::wrap(set->nodeTab[i], self.owner);
    }
    return {};
}

NodeList Node::selectNodes(const QString &path) const
{
    const NodeRef &self = NodeRef::of(*this);
    std::vector<Node> nodes;
    if (followSimple(self, path, [&](xmlNodePtr node) {
            nodes.push_back(NodeRef::wrap(node, self.owner));
            // Returning false lets the walk collect every match.
            return false;
        }))
        return NodeList(std::move(nodes));
    XPathResult result;
    evaluate(self, path, result);
    const xmlNodeSetPtr set = result.object->nodesetval;
    for (int i = 0; set && i < set->nodeNr; ++i) {
        if (set->nodeTab[i]->type != XML_NAMESPACE_DECL)
            nodes.push_back(NodeRef::wrap(set->nodeTab[i], self.owner));
    }
    return NodeList(std::move(nodes));
}

Node NodeList::item(qsizetype index) const
{
    // Out-of-range indexes, negative ones included, give a null Node.
    if (index < 0 || index >= length())
        return {};
    return m_nodes[static_cast<size_t>(index)];
}

} // namespace Xml
