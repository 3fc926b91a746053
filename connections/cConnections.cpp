/*
 * Keeps a connections list as a deep copy of an XML root in a document of its own, hands that root
 * out live, and wraps each Connection element in a cConnection for the collection. Name lookups go
 * through an index of the root's direct Connection children that is built on demand.
 * ReplaceConnection updates the index in place, so repeated replacements skip the rebuild, while
 * Create, Load and DeleteItem drop it. A root must exist before any lookup, because find raises
 * without one.
 */
#include "connections/cConnections.h"

#include "platform/com/Trail.h"

#include <QSet>

namespace Fenmirk {

namespace {

const QString Source = QStringLiteral("Fenmirk.cConnections");

bool isConnection(const Xml::Node &node)
{
    return node.nodeType() == Xml::NodeType::Element && node.nodeName() == QLatin1String("Connection");
}

// Only a direct element child counts; a Name nested deeper does not.
bool hasName(const Xml::Node &connection)
{
    for (const Xml::Node &child : connection.childNodes()) {
        if (child.nodeType() == Xml::NodeType::Element && child.nodeName() == QLatin1String("Name"))
            return true;
    }
    return false;
}

// Reads the name through cConnection, so the index and every lookup compare names exactly as
// GetName returns them.
QString nameOf(const Xml::Node &connection)
{
    cConnection wrapper;
    wrapper.SetXMLData(connection);
    return wrapper.GetName();
}

} // namespace

void cConnections::keep(const Xml::Node &root)
{
    // Reset first, because the index holds nodes of the document that is about to be replaced.
    m_index = {};
    // The root lives in a document of its own, a deep copy of what was created or loaded.
    m_document = Xml::Document();
    m_root = Xml::Node();
    if (!root)
        return;
    // Deep copy: later changes to the caller's root do not reach this list, and changes here do
    // not reach the caller's root.
    m_document.setDocumentElement(root.cloneNode(true));
    m_root = m_document.documentElement();
}

void cConnections::Create()
{
    Com::trail(u" cConnections.Create() ", [&] {
        Xml::Document empty;
        if (!empty.loadXML(QStringLiteral("<Connections/>")))
            throw Com::ComError(empty.parseError().errorCode, empty.parseError().reason, Source);
        keep(empty.documentElement());
        MakeCollection();
    });
}

void cConnections::buildIndex() const
{
    m_index = {};
    m_index.built = true;
    for (const Xml::Node &node : m_root.childNodes()) {
        if (!isConnection(node))
            continue;
        // Ordinals count Connection children only, so comments or other elements between them
        // change nothing; for example, Connection, comment, Connection gives ordinals 0 and 1.
        const qsizetype ordinal = m_index.count++;
        if (!hasName(node)) {
            if (!m_index.unnamed) {
                m_index.unnamed = node;
                m_index.unnamedOrdinal = ordinal;
            }
            continue;
        }
        const QString name = nameOf(node);
        // The first occurrence wins, so when names repeat, the earliest Connection in document
        // order is the one that is found, replaced and deleted.
        if (!m_index.first.contains(name))
            m_index.first.insert(name, Entry{ordinal, node});
    }
    // Recording the last child lets find notice an element appended through the live root: the
    // last child then differs and the index is rebuilt.
    m_index.last = m_root.lastChild();
}

Xml::Node cConnections::find(const QString &cName) const
{
    if (!m_root)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("No connections list is loaded"), Source);
    if (!m_index.built || m_root.lastChild() != m_index.last)
        buildIndex();
    auto it = m_index.first.constFind(cName);
    // A cached hit is trusted only while the element is still a child of the root and still
    // carries that name; otherwise a fresh walk decides.
    if (it != m_index.first.constEnd()
        && (it->node.parentNode() != m_root || nameOf(it->node) != cName)) {
        buildIndex();
        it = m_index.first.constFind(cName);
    }
    // Example: with children A (ordinal 0), an unnamed one (1) and B (2), looking up A returns at
    // once, while looking up B or a missing name first calls nameOf on the unnamed element and
    // discards the result.
    const bool found = it != m_index.first.constEnd();
    // A walk in document order meets a connection without a Name before a later match.
    if (m_index.unnamed && (!found || it->ordinal > m_index.unnamedOrdinal))
        nameOf(m_index.unnamed);
    return found ? it->node : Xml::Node();
}

void cConnections::DeleteItem(const QString &cName)
{
    const Xml::Node found = find(cName);
    if (!found)
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The list holds no connection named \"%1\"").arg(cName), Source);
    // Only the first match is removed; other connections of the same name stay.
    m_root.removeChild(found);
    // The removed element may be an entry or the recorded last child, so the whole index is
    // dropped and rebuilt on the next lookup.
    m_index = {};
}

bool cConnections::ExistName(const QString &cName) const
{
    // Raises, instead of answering false, when no list is loaded.
    return !find(cName).isNull();
}

Xml::Node cConnections::GetConnectionsXML() const
{
    return m_root;
}

void cConnections::Load(const QString &Path)
{
    Xml::Document document;
    keep(document.load(Path) ? document.documentElement() : Xml::Node());
    MakeCollection();
}

QList<std::shared_ptr<cConnection>> cConnections::GetConnections() const
{
    return m_connections;
}

void cConnections::ReplaceConnection(const std::shared_ptr<cConnection> &oCon)
{
    if (!oCon)
        throw Com::runtimeError(Com::ErrObjectRequired, Source);
    const QString name = oCon->GetName();
    const Xml::Node found = find(name);
    // A deep copy is stored, so later changes to oCon do not reach the list.
    const Xml::Node copy = oCon->GetXMLData().cloneNode(true);
    if (found)
        m_root.replaceChild(copy, found);
    else
        m_root.appendChild(copy);
    if (!isConnection(copy)) {
        m_index = {}; // not a connection: lookups no longer see it
    } else if (found) {
        m_index.first[name].node = copy;
        if (m_index.last == found)
            m_index.last = copy;
    } else {
        m_index.first.insert(name, Entry{m_index.count++, copy});
        m_index.last = copy;
    }
}

QStringList cConnections::DuplicateNames() const
{
    QStringList duplicates;
    if (!m_root)
        return duplicates;
    QSet<QString> seen;
    for (const Xml::Node &node : m_root.childNodes()) {
        if (!isConnection(node))
            continue;
        // Unlike the index, a connection without a Name is simply skipped here.
        const Xml::Node name = node.selectSingleNode(QStringLiteral("Name"));
        if (!name)
            continue;
        // Example: the names A, B, A, A, B give [A, B]; each name is reported once, at its second
        // occurrence.
        if (seen.contains(name.text()) && !duplicates.contains(name.text()))
            duplicates.append(name.text());
        seen.insert(name.text());
    }
    return duplicates;
}

void cConnections::MakeCollection()
{
    // The wrappers are made only here, that is by Create and Load, so later ReplaceConnection or
    // DeleteItem calls do not change the collection.
    m_connections.clear();
    if (!m_root)
        return;
    // Every Connection below the root, nested ones too.
    for (const Xml::Node &node : m_root.selectNodes(QStringLiteral("descendant-or-self::Connection"))) {
        auto connection = std::make_shared<cConnection>();
        connection->SetXMLData(node);
        m_connections.append(connection);
    }
}

} // namespace Fenmirk
