/*
 * Wraps a job's root element and exposes its parts by path: schedule, properties, description,
 * free definition, type fields and documentation. The server records under
 * Definition/Synchronize/Servers are served through a cJobServers wrapper. MakeCollections
 * rebuilds that wrapper whenever the root is set or the servers list is replaced. Create loads the
 * job definition template that the settings name and adopts it through SetJobNodeXML.
 */
#include "model/cJob.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"
#include "settings/cSettings.h"

namespace Castowe {

namespace {

// Shared by SetServersXML and MakeCollections, so both address the same servers element.
const QString ServersPath = QStringLiteral("Definition/Synchronize/Servers");

} // namespace

std::shared_ptr<cJobServers> cJob::oJobServers() const
{
    return m_oJobServers;
}

void cJob::setOJobServers(const std::shared_ptr<cJobServers> &servers)
{
    // Swaps only the wrapper, leaving m_element alone; the next SetJobNodeXML or SetServersXML
    // discards it for a fresh one.
    m_oJobServers = servers;
}

void cJob::Create()
{
    Com::trail(u" cJob.Create() ", [&] {
        // A settings object is made per call; the template name and folder read from it are passed
        // to GetPattern.
        const Ilbrand::cSettings settings;
        const QString name = settings.GetJobDefinitionTemplateName();
        const QString folder = settings.GetPathTemplates();
        SetJobNodeXML(settings.GetPattern(name, folder));
    });
}

Xml::Node cJob::GetJobNodeXML() const
{
    return m_element;
}

Xml::Node cJob::GetSchedule() const
{
    return Com::trail(u" cJob.GetSchedule() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Schedule")); });
}

Xml::Node cJob::GetProperties() const
{
    return Com::trail(u" cJob.GetProperties() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Definition/Properties")); });
}

Xml::Node cJob::GetDescription() const
{
    return Com::trail(u" cJob.GetDescription() ", [&] {
        return Rules::find(m_element, QStringLiteral("Definition/Properties/Description"));
    });
}

Xml::Node cJob::GetFreeDefinition() const
{
    return Com::trail(u" cJob.GetFreeDefinition() ",
                      [&] { return Rules::find(m_element, QStringLiteral("FreeDefinition")); });
}

QString cJob::GetType() const
{
    // Read through trimmedText rather than text, as are SubType and ExecutionEngine.
    return Com::trail(u" cJob.GetType() ",
                      [&] { return Rules::trimmedText(m_element, QStringLiteral("Definition/Type")); });
}

QString cJob::GetSubType() const
{
    return Com::trail(u" cJob.GetSubType() ",
                      [&] { return Rules::trimmedText(m_element, QStringLiteral("Definition/SubType")); });
}

QString cJob::GetExecutionEngine() const
{
    return Com::trail(u" cJob.GetExecutionEngine() ", [&] {
        return Rules::trimmedText(m_element, QStringLiteral("Definition/ExecutionEngine"));
    });
}

Fs::WriteResult cJob::Save(const QString &pFileName, const Fs::Expected &pExpected) const
{
    return Com::trail(u" cJob.Save() ", [&] { return Rules::save(m_element, pFileName, pExpected); });
}

void cJob::SetJobNodeXML(const Xml::Node &pJobXML)
{
    Com::trail(u" cJob.SetJobNodeXML() ", [&] {
        m_element = pJobXML;
        MakeCollections();
    });
}

void cJob::SetServersXML(const Xml::Node &pServersXML)
{
    Com::trail(u" cJob.SetServersXML() ", [&] {
        Rules::replaceByCopy(m_element, ServersPath, pServersXML);
        // The replacement comes first and the rebuild after, so oJobServers wraps the new copy;
        // the reverse order would leave the wrapper on the replaced node.
        MakeCollections();
    });
}

QString cJob::GetDefaultDescription() const
{
    return Com::trail(u" cJob.GetDefaultDescription() ", [&] {
        // Default description taken under Definition/Properties; cJobCatalog passes an empty path
        // instead.
        return Rules::defaultDescription(m_element, QStringLiteral("Definition/Properties"));
    });
}

void cJob::SetSchedule(const Xml::Node &pSchXML)
{
    Com::trail(u" cJob.SetSchedule() ",
               [&] { Rules::replaceInPlace(m_element, QStringLiteral("Schedule"), pSchXML); });
}

void cJob::SetProperties(const Xml::Node &pPropXML)
{
    Com::trail(u" cJob.SetProperties() ",
               [&] { Rules::replaceInPlace(m_element, QStringLiteral("Definition/Properties"), pPropXML); });
}

void cJob::SetType(const QString &pData)
{
    Com::trail(u" cJob.SetType() ",
               [&] { Rules::setText(m_element, QStringLiteral("Definition/Type"), pData); });
}

void cJob::SetSubType(const QString &pData)
{
    Com::trail(u" cJob.SetSubType() ",
               [&] { Rules::setText(m_element, QStringLiteral("Definition/SubType"), pData); });
}

void cJob::SetExecutionEngine(const QString &pData)
{
    Com::trail(u" cJob.SetExecutionEngine() ",
               [&] { Rules::setText(m_element, QStringLiteral("Definition/ExecutionEngine"), pData); });
}

void cJob::SetFreeDefinition(const Xml::Node &pFreeXML)
{
    Com::trail(u" cJob.SetFreeDefinition() ",
               [&] { Rules::replaceInPlace(m_element, QStringLiteral("FreeDefinition"), pFreeXML); });
}

Xml::Node cJob::GetDocumentation()
{
    return Com::trail(u" cJob.GetDocumentation() ", [&] {
        // An existing Documentation is returned untouched; otherwise one is built and appended
        // below, so this non-const getter can change the document.
        if (Xml::Node documentation = Rules::find(m_element, QStringLiteral("Documentation")))
            return documentation;
        Xml::Node documentation = Rules::newNode(Xml::NodeType::Element, QStringLiteral("Documentation"));
        documentation.appendChild(Rules::newNode(Xml::NodeType::Element, QStringLiteral("Languages")));
        m_element.appendChild(documentation);
        // Looks the node up again in the job's tree instead of returning the local handle.
        return Rules::find(m_element, QStringLiteral("Documentation"));
    });
}

void cJob::SetDocumentation(const Xml::Node &pNode)
{
    Com::trail(u" cJob.SetDocumentation() ",
               [&] { Rules::replaceByCopy(m_element, QStringLiteral("Documentation"), pNode); });
}

void cJob::MakeCollections()
{
    Com::trail(u" cJob.MakeCollections() ", [&] {
        // A new wrapper every time, so pointers from earlier oJobServers calls keep the old
        // object.
        m_oJobServers = std::make_shared<cJobServers>();
        m_oJobServers->SetServersXML(Rules::find(m_element, ServersPath));
    });
}

} // namespace Castowe
