/*
 * Gives read access to one job type entry. The getters pull child texts, and AppId as a number,
 * from the held element, and Create seeds that element from the JobDisk pattern. SetJobXML adopts
 * an element without checks. Unlike the server classes, no child wrappers are kept.
 */
#include "model/cJobDisk.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

Xml::Node cJobDisk::Create()
{
    return Com::trail(u" cJobDisk.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("JobDisk"));
        return m_element;
    });
}

qint32 cJobDisk::GetAppId() const
{
    // Read through Rules::number, so AppId comes back as qint32 rather than text.
    return Com::trail(u" cJobDisk.GetAppId() ", [&] { return Rules::number(m_element, QStringLiteral("AppId")); });
}

QString cJobDisk::GetDescription() const
{
    return Com::trail(u" cJobDisk.GetDescription() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Description")); });
}

QString cJobDisk::GetExeName() const
{
    return Com::trail(u" cJobDisk.GetExeName() ",
                      [&] { return Rules::text(m_element, QStringLiteral("ExeName")); });
}

QString cJobDisk::GetInterfaceType() const
{
    return Com::trail(u" cJobDisk.GetInterfaceType() ",
                      [&] { return Rules::text(m_element, QStringLiteral("InterfaceType")); });
}

QString cJobDisk::GetPath() const
{
    return Com::trail(u" cJobDisk.GetPath() ", [&] { return Rules::text(m_element, QStringLiteral("Path")); });
}

QString cJobDisk::GetIco() const
{
    return Com::trail(u" cJobDisk.GetIco() ",
                      [&] { return Rules::trimmedText(m_element, QStringLiteral("JobIcon")); });
}

QString cJobDisk::GetType() const
{
    return Com::trail(u" cJobDisk.GetType() ", [&] { return Rules::text(m_element, QStringLiteral("Type")); });
}

Xml::Node cJobDisk::GetXMLNode() const
{
    return m_element;
}

void cJobDisk::SetJobXML(const Xml::Node &pJobXML)
{
    // Only assigns; there are no child wrappers to rebuild, unlike SetServerXML in the server
    // classes.
    m_element = pJobXML;
}

} // namespace Castowe
