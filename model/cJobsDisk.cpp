/*
 * Looks up job type entries among the Job children of one wrapped element by their Type and
 * InterfaceType pair. ExistJob and GetJob share the entry search, and the collection wraps every
 * Job child.
 */
#include "model/cJobsDisk.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &entries()
{
    static const Items items(QStringLiteral("Job"));
    return items;
}

} // namespace

Xml::Node cJobsDisk::entry(const QString &type, const QString &interfaceType) const
{
    // Both texts must match. The first Job in document order that matches is returned, so a
    // duplicate pair later in the list is never reached.
    return entries().findIf(m_element, [&](const Xml::Node &job) {
        return Items::hasText(job, QStringLiteral("Type"), type)
            && Items::hasText(job, QStringLiteral("InterfaceType"), interfaceType);
    });
}

bool cJobsDisk::ExistJob(const QString &pType, const QString &pInterfaceType) const
{
    return Com::trail(u" cJobsDisk.ExistJob() ",
                      [&] { return !entry(pType, pInterfaceType).isNull(); });
}

std::shared_ptr<cJobDisk> cJobsDisk::GetJob(const QString &pType,
                                            const QString &pInterfaceType) const
{
    return Com::trail(u" cJobsDisk.GetJob() ", [&] {
        return wrapElement<cJobDisk>(entry(pType, pInterfaceType), &cJobDisk::SetJobXML);
    });
}

QList<std::shared_ptr<cJobDisk>> cJobsDisk::GetJobsAsCollection() const
{
    return Com::trail(u" cJobsDisk.GetJobsAsCollection() ", [&] {
        return wrapElements<cJobDisk>(entries().all(m_element), &cJobDisk::SetJobXML);
    });
}

void cJobsDisk::SetJobsXML(const Xml::Node &pXmlJob)
{
    m_element = pXmlJob;
}

} // namespace Castowe
