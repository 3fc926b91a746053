/*
 * Wraps one "Server" settings element, creating it or reading and writing its "Url" and
 * "FunctionFile" children through the Rules helpers, each call inside a named trail.
 */
#include "designer/server/cSettingsServer.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Halvane {

using namespace Castowe;

void cSettingsServer::Create()
{
    Com::trail(u" cSettingsServer.Create() ", [&] {
        // The children are appended as clones, and the assembled element is cloned again into
        // m_server; any element this object wrapped before is let go, not changed.
        Xml::Node server = Rules::newNode(Xml::NodeType::Element, QStringLiteral("Server"));
        const Xml::Node url = Rules::newNode(Xml::NodeType::Element, QStringLiteral("Url"));
        const Xml::Node functionFile = Rules::newNode(Xml::NodeType::Element, QStringLiteral("FunctionFile"));
        server.appendChild(url.cloneNode(true));
        server.appendChild(functionFile.cloneNode(true));
        m_server = server.cloneNode(true);
    });
}

QString cSettingsServer::GetFunctionFileName() const
{
    // Reads the text of the "FunctionFile" child as stored; it is not recomputed from the URL.
    return Com::trail(u" cSettingsServer.GetFunctionFileName() ",
                      [&] { return Rules::need(m_server, QStringLiteral("FunctionFile")).text(); });
}

QString cSettingsServer::GetServerId() const
{
    return Com::trail(u" cSettingsServer.GetServerId() ",
                      [&] { return Rules::need(m_server, QStringLiteral("Url")).text(); });
}

void cSettingsServer::SetServerId(const QString &url)
{
    Com::trail(u" cSettingsServer.SetServerId() ", [&] {
        // An entry without "FunctionFile" fails after the URL is written, as it always has.
        Rules::need(m_server, QStringLiteral("Url"));
        Rules::setText(m_server, QStringLiteral("Url"), url);
        Rules::need(m_server, QStringLiteral("FunctionFile"));
        // The function-file name is always derived from the URL just written, replacing any
        // earlier name.
        Rules::setText(m_server, QStringLiteral("FunctionFile"), MakeFunctionFileName(url));
    });
}

QString cSettingsServer::MakeFunctionFileName(const QString &url)
{
    QString name = url;
    name.remove(QStringLiteral("http://"));
    name.remove(QLatin1Char('.'));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".fnc");
}

} // namespace Halvane
