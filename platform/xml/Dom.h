#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The XML document object model used by every library: a small DOM over libxml2 with the
// member names the suite's classes call. Handles are cheap values with identity: two handles
// to one node compare equal, handles to equal copies do not. A node outside any tree (new,
// cloned or removed) stays alive while a handle refers to it.
namespace Fs {
struct SeenFile;
}

namespace Xml {

enum class NodeType {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
};

class Document;
class NodeList;

namespace detail {
struct NodeRef;
}

class Node {
public:
    Node() = default; // "nothing"

    bool isNull() const { return !d; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const Node &other) const;
    bool operator!=(const Node &other) const { return !(*this == other); }

    NodeType nodeType() const;
    QString nodeName() const;

    // A number that every change to the tree of this node's document (a text, a child, an
    // attribute, also in its detached branches) renews, unique across documents: what was read
    // from the node still holds while it stays the same.
    quint64 revision() const;

    // Text of the node: for an element the descendant text and CDATA, untrimmed.
    QString text() const;
    // On a text, CDATA or comment node changes that node; on an element replaces
    // every child by one text node.
    void setText(const QString &text);
    // setText with the text of `source` (a node of any document, this one too), taken as it is
    // stored: a long text costs one copy and no conversion.
    void setTextOf(const Node &source);
    // The node serialised (UTF-8 markup, no declaration, no added indentation).
    QString xml() const;

    Document ownerDocument() const;
    Node parentNode() const;
    Node firstChild() const;
    Node lastChild() const;
    Node nextSibling() const;
    Node previousSibling() const;
    bool hasChildNodes() const;
    NodeList childNodes() const; // a snapshot in document order

    // appendChild and insertBefore move the node, also from another document; they return it.
    Node appendChild(const Node &child);
    Node insertBefore(const Node &child, const Node &reference);
    Node removeChild(const Node &child);
    Node replaceChild(const Node &newChild, const Node &oldChild); // returns oldChild
    Node cloneNode(bool deep) const;

    QString getAttribute(const QString &name) const; // a null QString when absent
    void setAttribute(const QString &name, const QString &value);

    // Constant XPath selections relative to this node: child paths ("Settings/Paths/Skins"),
    // "//Name", "." and constant predicates ("Language[Default='1']"). The first match in
    // document order, or nothing. A path that is not valid XPath, or selects no nodes
    // ("count(x)"), raises a Com::ComError (5).
    Node selectSingleNode(const QString &path) const;
    NodeList selectNodes(const QString &path) const;

    // Applies the XSLT stylesheet held by `stylesheet` (a document or its root) to this node's
    // document and returns the output as text. The transform reads and writes no files and
    // uses no network; a refused access or any other failure raises a Com::ComError.
    QString transformNode(const Node &stylesheet) const;

protected:
    friend struct detail::NodeRef;
    explicit Node(std::shared_ptr<detail::NodeRef> ref) : d(std::move(ref)) {}
    std::shared_ptr<detail::NodeRef> d;
};

class NodeList {
public:
    NodeList() = default;
    explicit NodeList(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}

    qsizetype length() const { return static_cast<qsizetype>(m_nodes.size()); }
    Node item(qsizetype index) const; // 0-based; nothing when out of range

    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    std::vector<Node> m_nodes;
};

struct ParseError {
    qint32 errorCode = 0; // non-zero after every failed load, a missing file included
    QString reason;
    QString url;
    qint32 line = 0;
    qint32 linepos = 0;
};

// A document. Constructing one makes a new empty document; copies share it.
class Document : public Node {
public:
    Document();

    // Parse a file, a text, or bytes as a file holds them (the encoding from their BOM or
    // XML declaration, UTF-8 without either). Whitespace-only text between elements is
    // dropped. No network, no external entity or DTD is read; a document that declares
    // entities is refused, and so is one whose elements nest more than 256 deep. Only regular
    // files are read (a pipe is refused without waiting for a writer). A load gives the whole
    // document or fails: any parser error, bytes that are not valid in their encoding and inputs
    // beyond 2 GiB included. On failure the document is empty and parseError() says why; `url`
    // names the bytes in it.
    [[nodiscard]] bool load(const QString &path);
    [[nodiscard]] bool loadXML(const QString &text);
    [[nodiscard]] bool loadBytes(const QByteArray &bytes, const QString &url = {});
    // As load, also giving the file as it was when its bytes were read from the one descriptor
    // (read again while another program changes it, Fs::readSeen), for a writer that replaces it
    // later; none when the load fails, also for a file that another program keeps changing.
    [[nodiscard]] std::optional<Fs::SeenFile> loadSeen(const QString &path);
    // A file read only as far as what decides (a job's Definition, say): load() up to the end
    // of the root's first child named `lastChild`, or of the whole file should the root have
    // none. The document holds the root with its children up to that one; the rest of the file
    // is never read, so what is wrong in it goes unnoticed.
    [[nodiscard]] bool loadHead(const QString &path, const QString &lastChild);
    const ParseError &parseError() const; // valid until the next load

    // Writes the root element alone, UTF-8, no declaration, atomically (a temporary file in the
    // same folder, then rename), keeping the file's permissions. Raises a Com::ComError naming
    // the file when it cannot be written (a read-only target fails) and when the document has
    // no root element (so that a failed load cannot wipe the file); the file is then untouched.
    void save(const QString &path) const;

    Node documentElement() const;
    void setDocumentElement(const Node &element);

    Node createElement(const QString &name);
    Node createTextNode(const QString &text);
    Node createCDATASection(const QString &text);
    Node createComment(const QString &text);
    // type 1 element, 3 text, 4 CDATA, 8 comment; an unknown type or an element with a blank
    // name raises a Com::ComError.
    Node createNode(int type, const QString &name, const QString &namespaceUri = {});
    // A copy of a node of any document, made in this one and not yet in its tree: what a
    // cloneNode and a move here give, without walking the copy twice. A document raises.
    Node importNode(const Node &node, bool deep);

private:
    friend class Node;
    friend struct detail::NodeRef;
    explicit Document(std::shared_ptr<detail::NodeRef> ref) : Node(std::move(ref)) {}
};

} // namespace Xml
