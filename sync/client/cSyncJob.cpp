/*
 * Wraps one job element and reads its fields through the shared Fields helpers, with each getter
 * run inside Com::trail under its own label. SetJobXML must come first: it keeps the element and
 * builds the user record that GetUserProperties then hands out as is.
 */
#include "sync/client/cSyncJob.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "sync/client/Fields.h"
#include "sync/client/cSyncUser.h"

namespace Gorstel {

QString cSyncJob::GetLastUpdate() const
{
    return Com::trail(u" cSyncJob.GetLastUpdate() ", [&] {
        return Fields::lastUpdate(m_job, QStringLiteral("LastUpdate/DateValue"));
    });
}

QString cSyncJob::GetLastUpdateTime() const
{
    return Com::trail(u" cSyncJob.GetLastUpdateTime() ", [&] {
        return Fields::lastUpdate(m_job, QStringLiteral("LastUpdate/TimeValue"));
    });
}

QString cSyncJob::GetDefaultDescription() const
{
    return Com::trail(u" cSyncJob.GetDefaultDescription() ", [&] { return Fields::defaultDescription(m_job); });
}

qint32 cSyncJob::GetJobId() const
{
    return Com::trail(u" cSyncJob.GetJobId() ", [&] {
        // The JobId text is turned into a number by cvLong, and the Fields library name is the
        // source of any conversion error.
        return Com::cvLong(m_job.selectSingleNode(QStringLiteral("JobId")).text(), Fields::Library);
    });
}

void cSyncJob::SetJobXML(const Xml::Node &pJobXML)
{
    Com::trail(u" cSyncJob.SetJobXML() ", [&] {
        m_job = pJobXML;
        // A new record is made on every binding, so a record handed out earlier keeps pointing at
        // the previous publisher element.
        m_user = std::make_shared<cSyncUser>();
        m_user->SetUserXML(m_job.selectSingleNode(QStringLiteral("UsrProperties")));
    });
}

std::shared_ptr<cSyncUser> cSyncJob::GetUserProperties() const
{
    return Com::trail(u" cSyncJob.GetUserProperties() ", [&] { return m_user; });
}

QString cSyncJob::GetDefinition() const
{
    return Com::trail(u" cSyncJob.GetDefinition() ", [&] { return Fields::definition(m_job); });
}

} // namespace Gorstel
