#include "model/cJobsDisk.h"

#include "model/Items.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {

const Com::Registration<cJobsDisk> registration(u"Castowe.cJobsDisk"_s,
                                                [] { return std::make_shared<cJobsDisk>(); });

const Items &entries()
{
    static const Items items(u"Job"_s);
    return items;
}

} // namespace

Xml::Node cJobsDisk::entry(const QString &type, const QString &interfaceType) const
{
    return entries().findIf(m_element, [&](const Xml::Node &job) {
        return Items::hasText(job, u"Type"_s, type)
            && Items::hasText(job, u"InterfaceType"_s, interfaceType);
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
