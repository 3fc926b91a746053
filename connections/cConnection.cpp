/*
 * Holds one connection element. Create loads Connection.xml from a folder and keeps a deep copy of
 * its root, while SetXMLData and GetXMLData set and return the held node as given. The Name,
 * Description and CnnString accessors read and write the text of those child elements. They do
 * nothing when no node is held, but throw when the held node lacks the named child.
 */
#include "connections/cConnection.h"

#include "platform/com/RuntimeError.h"
#include "platform/fs/FileSystem.h"

#include <QDir>

namespace Fenmirk {

namespace {
const QString Source = QStringLiteral("Fenmirk.cConnection");
}

void cConnection::Create(const QString &Path)
{
    const QString file = QDir(Fs::nativePath(Path)).filePath(QStringLiteral("Connection.xml"));
    Xml::Document document;
    if (!document.load(file)) {
        const Xml::ParseError &error = document.parseError();
        // A load failure is passed on with the parser's error code and reason, and nothing is
        // stored.
        throw Com::ComError(error.errorCode,
                            QStringLiteral("The connection template \"%1\" cannot be loaded: %2").arg(file, error.reason),
                            Source);
    }
    // A deep clone of the root, taken before the local document goes out of scope.
    m_node = document.documentElement().cloneNode(true);
}

void cConnection::SetXMLData(const Xml::Node &nodo)
{
    m_node = nodo;
}

Xml::Node cConnection::GetXMLData() const
{
    return m_node;
}

// Returns the first element child with exactly that name, skipping text and other non-element
// nodes; throws ErrObjectNotSet when none matches.
Xml::Node cConnection::child(const QString &name) const
{
    Xml::Node found;
    for (const Xml::Node &node : m_node.childNodes()) {
        if (node.nodeType() == Xml::NodeType::Element && node.nodeName() == name) {
            found = node;
            break;
        }
    }
    if (!found)
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("The connection element has no \"%1\" element").arg(name), Source);
    return found;
}

// No node held gives an empty string; a held node without the child throws.
QString cConnection::text(const QString &name) const
{
    if (!m_node)
        return {};
    return child(name).text();
}

// An element with children gets its first child's text replaced; an empty one gets a new CDATA
// section, so the first write to an element creates CDATA.
void cConnection::write(const QString &name, const QString &data)
{
    if (!m_node)
        return;
    Xml::Node element = child(name);
    if (element.hasChildNodes())
        element.firstChild().setText(data);
    else
        element.appendChild(element.ownerDocument().createCDATASection(data));
}

QString cConnection::GetName() const
{
    return text(QStringLiteral("Name"));
}

void cConnection::SetName(const QString &data)
{
    write(QStringLiteral("Name"), data);
}

QString cConnection::GetDescription() const
{
    return text(QStringLiteral("Description"));
}

void cConnection::SetDescription(const QString &data)
{
    write(QStringLiteral("Description"), data);
}

QString cConnection::GetCnnString() const
{
    return text(QStringLiteral("CnnString"));
}

void cConnection::SetCnnString(const QString &data)
{
    write(QStringLiteral("CnnString"), data);
}

} // namespace Fenmirk
