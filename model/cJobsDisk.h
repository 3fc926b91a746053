#pragma once

#include "model/cJobDisk.h"

#include <QList>
#include <memory>

namespace Castowe {

// The job types list (Castowe.cJobsDisk): the Job children of the list's root, each known by
// the pair of its Type and InterfaceType texts, compared exactly.
class cJobsDisk {
public:
    bool ExistJob(const QString &pType, const QString &pInterfaceType) const;
    // A new live wrapper over the first entry of that pair, or nothing.
    std::shared_ptr<cJobDisk> GetJob(const QString &pType, const QString &pInterfaceType) const;
    QList<std::shared_ptr<cJobDisk>> GetJobsAsCollection() const;
    void SetJobsXML(const Xml::Node &pXmlJob);

private:
    Xml::Node entry(const QString &type, const QString &interfaceType) const;

    Xml::Node m_element;
};

} // namespace Castowe
