/*
 * Wraps one job reference element: its id, job path, icon path, description and a Servers list.
 * The servers wrapper is built lazily: MakeCollections only clears it and the m_serversMade flag,
 * and the first oJobServers call builds it from the current Servers child. Create, SetJobXML and
 * SetServersXML all end in MakeCollections, so a later oJobServers sees the new element.
 * ExistInDisk checks the stored job path, either directly or through a probe the caller supplies.
 */
#include "model/cJobCatalog.h"

#include "model/Rules.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileProbe.h"
#include "platform/fs/FileSystem.h"

namespace Castowe {

Xml::Node cJobCatalog::Create()
{
    return Com::trail(u" cJobCatalog.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("JobCatalog"));
        MakeCollections();
        return m_element;
    });
}

std::shared_ptr<cJobServers> cJobCatalog::oJobServers() const
{
    // Lazy build inside a const getter, hence the mutable fields. The flag, not a null test,
    // decides here, so a null pointer set through setOJobServers is returned as it is.
    if (!m_serversMade) {
        m_oJobServers = std::make_shared<cJobServers>();
        m_oJobServers->SetServersXML(Rules::find(m_element, QStringLiteral("Servers")));
        m_serversMade = true;
    }
    return m_oJobServers;
}

void cJobCatalog::setOJobServers(const std::shared_ptr<cJobServers> &servers)
{
    m_oJobServers = servers;
    // Setting the flag stops the next oJobServers call from overwriting this pointer with one
    // built from the element.
    m_serversMade = true;
}

void cJobCatalog::SetServersXML(const Xml::Node &pServersXML)
{
    Com::trail(u" cJobCatalog.SetServersXML() ", [&] {
        Rules::replaceByCopy(m_element, QStringLiteral("Servers"), pServersXML);
        MakeCollections();
    });
}

bool cJobCatalog::ExistInDisk() const
{
    // Checks GetPath's text as stored; no trimming or resolving happens here.
    return Com::trail(u" cJobCatalog.ExistInDisk() ", [&] { return Fs::FileExists(GetPath()); });
}

bool cJobCatalog::ExistInDisk(Fs::FileProbe &probe) const
{
    // Same check, asked through the given probe instead of Fs::FileExists.
    return Com::trail(u" cJobCatalog.ExistInDisk() ", [&] { return probe.fileExists(GetPath()); });
}

QString cJobCatalog::GetPath() const
{
    return Com::trail(u" cJobCatalog.GetPath() ",
                      [&] { return Rules::text(m_element, QStringLiteral("JobPath")); });
}

qint32 cJobCatalog::GetJobCatalogId() const
{
    return Com::trail(u" cJobCatalog.GetJobCatalogId() ",
                      [&] { return Rules::number(m_element, QStringLiteral("JobCatalogId")); });
}

QString cJobCatalog::GetPathIcon() const
{
    return Com::trail(u" cJobCatalog.GetPathIcon() ",
                      [&] { return Rules::text(m_element, QStringLiteral("JobIconPath")); });
}

void cJobCatalog::SetPath(const QString &pData)
{
    Com::trail(u" cJobCatalog.SetPath() ",
               [&] { Rules::setText(m_element, QStringLiteral("JobPath"), pData); });
}

void cJobCatalog::SetPathIcon(const QString &pData)
{
    Com::trail(u" cJobCatalog.SetPathIcon() ",
               [&] { Rules::setText(m_element, QStringLiteral("JobIconPath"), pData); });
}

void cJobCatalog::SetJobCatalogId(qint32 pData)
{
    Com::trail(u" cJobCatalog.SetJobCatalogId() ",
               [&] { Rules::setNumber(m_element, QStringLiteral("JobCatalogId"), pData); });
}

void cJobCatalog::SetDescription(const Xml::Node &pDescXML)
{
    Com::trail(u" cJobCatalog.SetDescription() ",
               [&] { Rules::replaceByCopy(m_element, QStringLiteral("Description"), pDescXML); });
}

Xml::Node cJobCatalog::GetDescription() const
{
    return Com::trail(u" cJobCatalog.GetDescription() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Description")); });
}

QString cJobCatalog::GetDefaultDescription() const
{
    return Com::trail(u" cJobCatalog.GetDefaultDescription() ",
                      [&] { return Rules::defaultDescription(m_element, QString()); });
}

Xml::Node cJobCatalog::GetXMLNode() const
{
    return m_element;
}

void cJobCatalog::SetJobXML(const Xml::Node &pJobXML)
{
    Com::trail(u" cJobCatalog.SetJobXML() ", [&] {
        m_element = pJobXML;
        MakeCollections();
    });
}

void cJobCatalog::MakeCollections()
{
    Com::trail(u" cJobCatalog.MakeCollections() ", [&] {
        Rules::wrapped(m_element);
        // Made on first use: a window's fill wraps every reference of a catalog and asks none of
        // them for its servers.
        m_oJobServers.reset();
        // Pointer and flag are reset together; clearing only the pointer while the flag stayed
        // true would make oJobServers return null.
        m_serversMade = false;
    });
}

} // namespace Castowe
