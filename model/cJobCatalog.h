#pragma once

#include "model/cJobServers.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Fs {
class FileProbe;
}

namespace Castowe {

// A job reference of a catalog or of a menu item (Castowe.cJobCatalog): a JobCatalog element
// with JobCatalogId, JobPath, JobIconPath, Description and Servers, the job's server records,
// reached through oJobServers (made anew, on its first use, whenever the element or the records
// are set).
class cJobCatalog {
public:
    std::shared_ptr<cJobServers> oJobServers() const;
    void setOJobServers(const std::shared_ptr<cJobServers> &servers);

    // Replaces the server records by a copy of the given list.
    void SetServersXML(const Xml::Node &pServersXML);
    Xml::Node Create();
    // True when the stored path, exactly as stored, names an existing file (not a folder).
    bool ExistInDisk() const;
    // The same, asking through a probe kept over a pass on many references.
    bool ExistInDisk(Fs::FileProbe &probe) const;
    QString GetPath() const;
    qint32 GetJobCatalogId() const;
    QString GetPathIcon() const;
    void SetPath(const QString &pData);
    void SetPathIcon(const QString &pData);
    void SetJobCatalogId(qint32 pData);
    // Replaces the description by a copy of the given one, as the last child.
    void SetDescription(const Xml::Node &pDescXML);
    Xml::Node GetDescription() const;
    QString GetDefaultDescription() const;
    Xml::Node GetXMLNode() const;
    void SetJobXML(const Xml::Node &pJobXML);

private:
    void MakeCollections();

    Xml::Node m_element;
    mutable std::shared_ptr<cJobServers> m_oJobServers;
    mutable bool m_serversMade = false;
};

} // namespace Castowe
