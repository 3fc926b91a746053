#pragma once

#include "model/Items.h"
#include "model/cJobCatalog.h"

#include <QList>
#include <memory>

namespace Castowe {

// The job references of a catalog or of a menu item (Castowe.cJobsCatalog): the JobCatalog
// children of a JobsCatalog element. Delete and get match the JobCatalogId text against the
// number's decimal text; ExistJobById reads the texts as numbers ("05" matches 5); the path
// lookups compare the JobPath text exactly.
class cJobsCatalog {
public:
    // Appends a copy of the reference's element; returns nothing.
    void AddJobCatalog(const std::shared_ptr<cJobCatalog> &pJobCatalog);
    // By number when it is not 0 (the path is then never consulted), else by a non-empty path.
    bool DeleteJobCatalog(qint32 pJobCatalogId = 0, const QString &pJobPath = {});
    bool ExistJobByPath(const QString &pPath) const;
    bool ExistJobById(qint32 pId) const;
    // By number when it is not 0; by a non-empty path when that finds nothing.
    std::shared_ptr<cJobCatalog> GetJob(qint32 pId = 0, const QString &pPath = {}) const;
    QList<std::shared_ptr<cJobCatalog>> GetJobsAsCollection() const;
    qint32 GetNewJobCatalogId() const;
    void SetJobsXML(const Xml::Node &pXmlJob);
    Xml::Node GetJobsXML() const;

private:
    Xml::Node byNumber(qint32 id) const;
    Xml::Node byPath(const QString &path) const;

    Xml::Node m_element;
    mutable Items::NumberMemo m_numbers;
    mutable Items::KeyIndex m_byNumber;
};

} // namespace Castowe
