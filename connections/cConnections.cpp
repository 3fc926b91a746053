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

QString nameOf(const Xml::Node &connection)
{
    cConnection wrapper;
    wrapper.SetXMLData(connection);
    return wrapper.GetName();
}

} // namespace

void cConnections::keep(const Xml::Node &root)
{
    // The root lives in a document of its own, a deep copy of what was created or loaded.
    m_document = Xml::Document();
    m_root = Xml::Node();
    if (!root)
        return;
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

Xml::Node cConnections::find(const QString &cName) const
{
    if (!m_root)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("No connections list is loaded"), Source);
    for (const Xml::Node &node : m_root.childNodes()) {
        if (isConnection(node) && nameOf(node) == cName)
            return node;
    }
    return {};
}

void cConnections::DeleteItem(const QString &cName)
{
    const Xml::Node found = find(cName);
    if (!found)
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("The list holds no connection named \"%1\"").arg(cName), Source);
    m_root.removeChild(found);
}

bool cConnections::ExistName(const QString &cName) const
{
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
    const Xml::Node found = find(oCon->GetName());
    const Xml::Node copy = oCon->GetXMLData().cloneNode(true);
    if (found)
        m_root.replaceChild(copy, found);
    else
        m_root.appendChild(copy);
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
        const Xml::Node name = node.selectSingleNode(QStringLiteral("Name"));
        if (!name)
            continue;
        if (seen.contains(name.text()) && !duplicates.contains(name.text()))
            duplicates.append(name.text());
        seen.insert(name.text());
    }
    return duplicates;
}

void cConnections::MakeCollection()
{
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
