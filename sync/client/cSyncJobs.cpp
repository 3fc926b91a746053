/*
 * Parses the jobs answer once and hands out one cSyncJob per Job element. Each record is bound
 * through SetJobXML, so its user record is built at listing time.
 */
#include "sync/client/cSyncJobs.h"

#include "platform/com/Trail.h"
#include "sync/client/cSyncJob.h"

namespace Gorstel {

QList<std::shared_ptr<cSyncJob>> cSyncJobs::GetJobsAsCollection() const
{
    return Com::trail(u" cSyncJobs.GetJobsAsCollection() ", [&] {
        QList<std::shared_ptr<cSyncJob>> jobs;
        for (const Xml::Node &element : m_root.selectNodes(QStringLiteral("Job"))) {
            auto job = std::make_shared<cSyncJob>();
            job->SetJobXML(element);
            jobs.append(job);
        }
        return jobs;
    });
}

void cSyncJobs::SetJobsXML(const QString &pJobs)
{
    Com::trail(u" cSyncJobs.SetJobsXML() ", [&] {
        Xml::Document document;
        document.loadXML(pJobs);
        // The local document ends with this block; only the root held in m_root keeps the parsed
        // tree reachable.
        m_root = document.documentElement();
    });
}

} // namespace Gorstel
