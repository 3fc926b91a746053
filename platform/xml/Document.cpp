/*
 * Loads, saves and builds Xml::Document content over libxml2. Each load opens the file through
 * openInput and parses it. replaceContent then swaps in a new shared DocData holding the parsed
 * tree, or an empty tree with the error. It re-points the document's NodeRef at the new tree, so
 * Node handles taken before a load keep the old DocData alive. The create methods make unattached
 * nodes owned by this document's DocData. setDocumentElement and importNode bring nodes in from
 * anywhere.
 */
#include "platform/xml/Dom.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/SeenFile.h"
#include "platform/xml/NodeRef.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"
#include "platform/xml/Tree.h"

#include <QFile>
#include <QFileInfo>

namespace Xml {

using detail::NodeRef;
using detail::raiseInvalid;
using detail::xmlText;

namespace {

xmlDocPtr newDoc()
{
    // Library setup is ensured before any libxml2 call is made.
    detail::ensureInitialised();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    // A new empty document gets the same UTF-8 marking that parsed documents receive.
    detail::markUtf8(doc);
    return doc;
}

// The document's content becomes `doc` (an empty document when null), `whole` when it is the
// parse of a whole text. Handles into the previous content keep it alive on its own.
void replaceContent(NodeRef &self, xmlDocPtr doc, ParseError error, bool whole = false)
{
    // A null parse result becomes a fresh empty tree, so the owner never lacks a document.
    auto data = std::make_shared<detail::DocData>(doc ? doc : newDoc());
    data->error = std::move(error);
    // Only the parse of a whole text is marked loadable at its current revision. A head parse
    // holds only part of a file and stays unmarked.
    if (doc && whole)
        data->loadable = data->revision;
    // The old tree's document node stops pointing at this NodeRef before the NodeRef moves to the
    // new tree, whose document node then points back at it.
    self.node->_private = nullptr;
    self.node = reinterpret_cast<xmlNodePtr>(data->doc);
    self.node->_private = &self;
    // Assigning the owner releases this NodeRef's hold on the previous DocData. Other handles that
    // still hold that DocData keep it alive.
    self.owner = std::move(data);
}

// Opens a file to parse: errorCode 0, or the failure naming the file. Too large a file is
// refused before any of it is read.
ParseError openInput(QFile &input)
{
    ParseError error;
    const QString file = input.fileName();
    QString why;
    if (!file.isEmpty()) {
        // openRegularFile refuses anything that is not a regular file, so a pipe never blocks the
        // load.
        const Fs::Outcome opened = Fs::openRegularFile(input);
        if (opened)
            return input.size() > detail::MaxInputBytes ? detail::tooLarge(input.size(), file) : error;
        why = opened.reason();
    }
    error.url = file;
    // An empty path or a path that does not exist reports not found. An existing file that would
    // not open reports the reason openRegularFile gave.
    const bool missing = file.isEmpty() || !QFileInfo::exists(file);
    error.errorCode = missing ? detail::ErrorFileNotFound : detail::ErrorFileUnreadable;
    error.reason = missing ? QStringLiteral("The file \"%1\" does not exist.").arg(file) : why;
    return error;
}

xmlDocPtr docOf(const NodeRef &self)
{
    // A document NodeRef's node is the xmlDoc itself, reached through a cast.
    return reinterpret_cast<xmlDocPtr>(self.node);
}

} // namespace

Document::Document()
    : Node(NodeRef::wrapDocument(std::make_shared<detail::DocData>(newDoc())).d)
{
}

bool Document::load(const QString &path)
{
    NodeRef &self = NodeRef::of(*this);
    const QString file = Fs::nativePath(path);
    QFile input(file);
    // A failed open still replaces the content, so the document is empty and parseError() explains
    // why.
    if (ParseError error = openInput(input); error.errorCode != 0) {
        replaceContent(self, nullptr, std::move(error));
        return false;
    }
    // The size cap in openInput bounds this readAll.
    return loadBytes(input.readAll(), file);
}

std::optional<Fs::SeenFile> Document::loadSeen(const QString &path)
{
    NodeRef &self = NodeRef::of(*this);
    const QString file = Fs::nativePath(path);
    QFile input(file);
    if (ParseError error = openInput(input); error.errorCode != 0) {
        replaceContent(self, nullptr, std::move(error));
        return std::nullopt;
    }
    // The bytes and the file's identity come from the one open descriptor.
    const std::optional<Fs::SeenBytes> read = Fs::readSeen(input.handle());
    if (!read) {
        ParseError error;
        error.url = file;
        error.errorCode = detail::ErrorFileUnreadable;
        error.reason = QStringLiteral("\"%1\" could not be read whole: a read failed, or another program keeps "
                                      "changing it.")
                           .arg(file);
        replaceContent(self, nullptr, std::move(error));
        return std::nullopt;
    }
    // On a failed parse, loadBytes has already stored the error and emptied the document.
    if (!loadBytes(read->bytes, file))
        return std::nullopt;
    return read->seen;
}

bool Document::loadHead(const QString &path, const QString &lastChild)
{
    NodeRef &self = NodeRef::of(*this);
    const QString file = Fs::nativePath(path);
    QFile input(file);
    if (ParseError error = openInput(input); error.errorCode != 0) {
        replaceContent(self, nullptr, std::move(error));
        return false;
    }
    // parseHead pulls the file in pieces and may stop before its end.
    detail::ParseOutcome outcome = detail::parseHead(input, file, lastChild);
    // whole is left false, since the tree may be only the head of the file.
    replaceContent(self, outcome.doc, std::move(outcome.error));
    return outcome.doc != nullptr;
}

bool Document::loadBytes(const QByteArray &bytes, const QString &url)
{
    NodeRef &self = NodeRef::of(*this);
    // With no encoding given, the parser detects it from a BOM or the XML declaration. loadXML
    // passes "UTF-8" instead because it converts the QString to UTF-8 first.
    detail::ParseOutcome outcome = detail::parseSafely(bytes, url, nullptr);
    replaceContent(self, outcome.doc, std::move(outcome.error), true);
    return outcome.doc != nullptr;
}

bool Document::loadXML(const QString &text)
{
    NodeRef &self = NodeRef::of(*this);
    detail::ParseOutcome outcome = detail::parseSafely(text.toUtf8(), QString(), "UTF-8");
    replaceContent(self, outcome.doc, std::move(outcome.error), true);
    return outcome.doc != nullptr;
}

const ParseError &Document::parseError() const
{
    // The error lives in the current content's DocData, which the next load replaces.
    return NodeRef::of(*this).owner->error;
}

void Document::save(const QString &path) const
{
    const NodeRef &self = NodeRef::of(*this);
    const QString file = Fs::nativePath(path);
    // Only the root element is serialised, so comments or processing instructions outside it are
    // not written.
    xmlNodePtr root = xmlDocGetRootElement(docOf(self));
    // Writing an empty document would wipe the file.
    if (!root)
        detail::raiseWrite(Com::ErrInvalidCall, file, QStringLiteral("the document has no root element."),
                           QStringLiteral("Xml"));
    // writeAtomically calls this writer once. A short write makes the sink return false, and
    // serialise reports that failure back to the write.
    const Fs::WriteResult result = Fs::writeAtomically(file, [root](QIODevice &output) {
        return detail::serialise(root, [&output](const char *data, int length) {
            return output.write(data, length) == length;
        });
    }, Fs::Expected::lastWriterWins());
    if (!result)
        detail::raiseWrite(result, file, QStringLiteral("Xml"));
}

Node Document::documentElement() const
{
    const NodeRef &self = NodeRef::of(*this);
    return NodeRef::wrap(xmlDocGetRootElement(docOf(self)), self.owner);
}

void Document::setDocumentElement(const Node &element)
{
    NodeRef &self = NodeRef::of(*this);
    const xmlNodePtr node = NodeRef::of(element).node;
    // The new root must be an element. A text or comment node is refused before anything changes.
    if (node->type != XML_ELEMENT_NODE)
        raiseInvalid(QStringLiteral("The document element must be an element."));
    xmlNodePtr old = xmlDocGetRootElement(docOf(self));
    // Setting the current root again is a no-op and leaves the revision unchanged.
    if (old == node)
        return;
    // Both DocData objects are marked changed: the element's current owner, possibly another
    // document, and this one.
    static_cast<NodeRef *>(node->_private)->owner->changed();
    self.owner->changed();
    detail::detach(node);
    detail::adopt(node, self.owner);
    // The new element is linked before the old root, so it takes the old root's place among
    // top-level comments. The old root is then discarded.
    detail::link(self.node, node, old);
    if (old)
        detail::discard(old);
}

Node Document::importNode(const Node &node, bool deep)
{
    NodeRef &self = NodeRef::of(*this);
    const xmlNodePtr original = NodeRef::of(node).node;
    // Both XML and HTML document nodes are refused.
    if (original->type == XML_DOCUMENT_NODE || original->type == XML_HTML_DOCUMENT_NODE)
        raiseInvalid(QStringLiteral("A document cannot be imported into another."));
    // With libxml2's xmlDocCopyNode, 1 copies recursively and 2 copies the node with its
    // attributes and namespaces but no children.
    xmlNodePtr copy = xmlDocCopyNode(original, docOf(self), deep ? 1 : 2);
    // The copy's _private pointers are cleared so its nodes do not point at the original's
    // handles.
    detail::clearHandles(copy);
    return NodeRef::wrap(copy, self.owner);
}

Node Document::createElement(const QString &name)
{
    return createNode(int(NodeType::Element), name);
}

Node Document::createTextNode(const QString &text)
{
    // The node is made empty and filled through setText, which does the revision and loadable
    // bookkeeping.
    Node node = createNode(int(NodeType::Text), QString());
    node.setText(text);
    return node;
}

Node Document::createCDATASection(const QString &text)
{
    Node node = createNode(int(NodeType::CData), QString());
    node.setText(text);
    return node;
}

Node Document::createComment(const QString &text)
{
    Node node = createNode(int(NodeType::Comment), QString());
    node.setText(text);
    return node;
}

Node Document::createNode(int type, const QString &name, const QString &namespaceUri)
{
    NodeRef &self = NodeRef::of(*this);
    xmlDocPtr doc = docOf(self);
    xmlNodePtr node = nullptr;
    switch (type) {
    case int(NodeType::Element): {
        // The whole name is validated as a QName. A blank name or something like "1a" raises
        // before any node is made.
        const QByteArray qname = name.toUtf8();
        if (name.trimmed().isEmpty() || xmlValidateQName(xmlText(qname), 0) != 0)
            raiseInvalid(QStringLiteral("\"%1\" is not a valid element name.").arg(name));
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        const QByteArray local = colon > 0 ? name.mid(colon + 1).toUtf8() : qname;
        // The node is created with the local part. For "x:Item" with namespace "urn:a", the local
        // part is "Item" and a new "x" namespace on the node supplies the prefix.
        node = xmlNewDocNode(doc, nullptr, xmlText(local), nullptr);
        if (!namespaceUri.isEmpty()) {
            const QByteArray uri = namespaceUri.toUtf8();
            const QByteArray prefix = colon > 0 ? name.left(colon).toUtf8() : QByteArray();
            xmlSetNs(node, xmlNewNs(node, xmlText(uri), colon > 0 ? xmlText(prefix) : nullptr));
        } else if (colon > 0) {
            // Without a namespace URI, "x:Item" keeps its full text as a plain name with no
            // namespace.
            xmlNodeSetName(node, xmlText(qname));
        }
        break;
    }
    case int(NodeType::Text):
        node = xmlNewDocText(doc, BAD_CAST "");
        break;
    case int(NodeType::CData):
        node = xmlNewCDataBlock(doc, BAD_CAST "", 0);
        break;
    case int(NodeType::Comment):
        node = xmlNewDocComment(doc, BAD_CAST "");
        break;
    default:
        // Types other than element, text, CDATA and comment, such as attribute (2), are not
        // created here.
        raiseInvalid(QStringLiteral("Node type %1 cannot be created.").arg(type));
    }
    return NodeRef::wrap(node, self.owner);
}

} // namespace Xml
