/*
 * Keeps a catalog's job references as JobCatalog children of one wrapped element, with lookups by
 * number or by path feeding delete, exist and get. Number lookups go through byNumber with the
 * m_byNumber index and path lookups through byPath, while ExistJobById scans with numberEquals
 * instead. AddJobCatalog and GetNewJobCatalogId share the m_numbers memo, which SetJobsXML empties
 * whenever a new element is wrapped.
 */
#include "model/cJobsCatalog.h"

#include "model/Items.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

// Built once on first call and shared by every catalog collection; it names the JobCatalog child
// element and its JobCatalogId key.
const Items &references()
{
    static const Items items(QStringLiteral("JobCatalog"), QStringLiteral("JobCatalogId"));
    return items;
}

// The reference's number equals `id` when read as a number; a missing or non-numeric
// number matches nothing.
bool numberEquals(const Xml::Node &reference, qint32 id)
{
    const Xml::Node number = reference.selectSingleNode(QStringLiteral("JobCatalogId"));
    if (number.isNull())
        return false;
    try {
        return Com::cvDouble(number.text()) == id;
    } catch (const Com::ComError &) {
        return false;
    }
}

} // namespace

// The number is looked up by its decimal text, so a stored "05" is not found for 5; m_byNumber is
// handed to every such lookup.
Xml::Node cJobsCatalog::byNumber(qint32 id) const
{
    return references().find(m_element, QString::number(id), m_byNumber);
}

Xml::Node cJobsCatalog::byPath(const QString &path) const
{
    return references().findIf(
        m_element, [&](const Xml::Node &item) { return Items::hasText(item, QStringLiteral("JobPath"), path); });
}

// A null reference throws objectNotSet before anything is added; add gets the same m_numbers memo
// that GetNewJobCatalogId reads.
void cJobsCatalog::AddJobCatalog(const std::shared_ptr<cJobCatalog> &pJobCatalog)
{
    Com::trail(u" cJobsCatalog.AddJobCatalog() ", [&] {
        if (!pJobCatalog)
            throw Rules::objectNotSet();
        references().add(m_element, pJobCatalog->GetXMLNode(), m_numbers);
    });
}

bool cJobsCatalog::DeleteJobCatalog(qint32 pJobCatalogId, const QString &pJobPath)
{
    return Com::trail(u" cJobsCatalog.DeleteJobCatalog() ", [&] {
        // The wrapped check runs before either lookup. With number 0 and an empty path neither
        // lookup runs, nothing is removed, and true is still returned.
        Rules::wrapped(m_element);
        Xml::Node found;
        if (pJobCatalogId != 0)
            found = byNumber(pJobCatalogId);
        else if (!pJobPath.isEmpty())
            found = byPath(pJobPath);
        if (found)
            m_element.removeChild(found);
        return true;
    });
}

bool cJobsCatalog::ExistJobByPath(const QString &pPath) const
{
    return Com::trail(u" cJobsCatalog.ExistJobByPath() ", [&] { return !byPath(pPath).isNull(); });
}

bool cJobsCatalog::ExistJobById(qint32 pId) const
{
    return Com::trail(u" cJobsCatalog.ExistJobById() ", [&] {
        return !references()
                    .findIf(m_element,
                            [&](const Xml::Node &item) { return numberEquals(item, pId); })
                    .isNull();
    });
}

std::shared_ptr<cJobCatalog> cJobsCatalog::GetJob(qint32 pId, const QString &pPath) const
{
    return Com::trail(u" cJobsCatalog.GetJob() ", [&] {
        Rules::wrapped(m_element);
        Xml::Node found;
        // Example: GetJob(3, "a") tries number 3 first and the path "a" only when that finds
        // nothing; GetJob(0, "a") goes straight to the path.
        if (pId != 0)
            found = byNumber(pId);
        if (found.isNull() && !pPath.isEmpty())
            found = byPath(pPath);
        return wrapElement<cJobCatalog>(found, &cJobCatalog::SetJobXML);
    });
}

QList<std::shared_ptr<cJobCatalog>> cJobsCatalog::GetJobsAsCollection() const
{
    return Com::trail(u" cJobsCatalog.GetJobsAsCollection() ", [&] {
        return wrapElements<cJobCatalog>(references().all(m_element), &cJobCatalog::SetJobXML);
    });
}

qint32 cJobsCatalog::GetNewJobCatalogId() const
{
    return Com::trail(u" cJobsCatalog.GetNewJobCatalogId() ",
                      [&] { return references().nextNumber(m_element, m_numbers); });
}

void cJobsCatalog::SetJobsXML(const Xml::Node &pXmlJob)
{
    m_element = pXmlJob;
    // The memo belongs to the previous element, so it is emptied whenever another element is
    // wrapped.
    m_numbers = {};
}

Xml::Node cJobsCatalog::GetJobsXML() const
{
    return m_element;
}

} // namespace Castowe
