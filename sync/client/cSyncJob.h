#pragma once

#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Gorstel {

class cSyncUser;

// A job entry of the synchronization service ("Gorstel.cSyncJob"), over the element it is given
// (never copied) and with a user record over the entry's publisher. Getters raise 91 for a
// missing element.
class cSyncJob {
public:
    // Text of `LastUpdate/DateValue`, "0" when blank.
    QString GetLastUpdate() const;
    // Text of `LastUpdate/TimeValue`, "0" when blank.
    QString GetLastUpdateTime() const;
    QString GetDefaultDescription() const;
    qint32 GetJobId() const;
    void SetJobXML(const Xml::Node &pJobXML);
    // The record made by the last binding; nothing before.
    std::shared_ptr<cSyncUser> GetUserProperties() const;
    // Markup of the published job document.
    QString GetDefinition() const;

private:
    Xml::Node m_job;
    std::shared_ptr<cSyncUser> m_user;
};

} // namespace Gorstel
