#pragma once

#include "model/cJobServers.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>
#include <optional>

namespace Castowe {

// A job document (Castowe.cJob): wraps the root element (JobDefinition) of a job, live. Its
// server records are reached through oJobServers, made anew whenever the root or the records
// list is set.
class cJob {
public:
    std::shared_ptr<cJobServers> oJobServers() const;
    void setOJobServers(const std::shared_ptr<cJobServers> &servers);

    // A new job from the job definition template that the settings name.
    void Create();
    Xml::Node GetJobNodeXML() const;
    Xml::Node GetSchedule() const;
    Xml::Node GetProperties() const;
    Xml::Node GetDescription() const;
    Xml::Node GetFreeDefinition() const;
    QString GetType() const;
    QString GetSubType() const;
    QString GetExecutionEngine() const;
    // Only over the file as the writer expects it (Rules::save): what the write gave, with the
    // file as written.
    Fs::WriteResult Save(const QString &pFileName, const Fs::Expected &pExpected) const;
    void SetJobNodeXML(const Xml::Node &pJobXML);
    // Replaces the server records by a copy of the given list.
    void SetServersXML(const Xml::Node &pServersXML);
    QString GetDefaultDescription() const;
    // SetSchedule, SetProperties and SetFreeDefinition take the given element itself into the
    // job; SetDocumentation and SetServersXML take a copy.
    void SetSchedule(const Xml::Node &pSchXML);
    void SetProperties(const Xml::Node &pPropXML);
    void SetType(const QString &pData);
    void SetSubType(const QString &pData);
    void SetExecutionEngine(const QString &pData);
    void SetFreeDefinition(const Xml::Node &pFreeXML);
    // The job's documentation; an empty one (Documentation holding an empty Languages) is added
    // as the root's last child when the job has none.
    Xml::Node GetDocumentation();
    void SetDocumentation(const Xml::Node &pNode);

private:
    void MakeCollections();

    Xml::Node m_element;
    std::shared_ptr<cJobServers> m_oJobServers;
};

} // namespace Castowe
