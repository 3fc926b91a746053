#pragma once

#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Gorstel {

class cSyncJob;

// The synchronization service's jobs list ("Gorstel.cSyncJobs"). It parses the list into a
// document of its own and keeps its root, which keeps the document alive for the entries too.
class cSyncJobs {
public:
    // New records over the live `Job` children of the root, in document order.
    QList<std::shared_ptr<cSyncJob>> GetJobsAsCollection() const;
    // A text that is empty or not well formed leaves the list without a root; listing then fails.
    void SetJobsXML(const QString &pJobs);

private:
    Xml::Node m_root;
};

} // namespace Gorstel
