/*
 * Wraps one Profile element: its PrfId text, its Documentation, and a cMenuItems collection over
 * the MenuItems child that Create and SetProfileXML rebuild. Two tree-wide operations search every
 * MenuItem below the profile with one XPath query. One finds an item by Key, and the other strips
 * a job reference from every item that holds one.
 */
#include "model/cProfile.h"

#include "model/Items.h"
#include "model/Rules.h"
#include "platform/com/Trail.h"

#include <algorithm>

namespace Castowe {

namespace {

// The menu items at any depth below `from`, in document order.
Xml::NodeList descendantItems(const Xml::Node &from)
{
    return from.selectNodes(QStringLiteral(".//MenuItem"));
}

// Looks only at the item's own JobsCatalog, not at items nested below it. The text is compared
// exactly with the decimal id, so "07" does not count as 7.
bool refersToJob(const Xml::Node &menuItem, const QString &jobCatalogId)
{
    const Xml::NodeList ids = menuItem.selectNodes(QStringLiteral("JobsCatalog/JobCatalog/JobCatalogId"));
    return std::any_of(ids.begin(), ids.end(),
                       [&](const Xml::Node &id) { return id.text() == jobCatalogId; });
}

} // namespace

Xml::Node cProfile::Create()
{
    return Com::trail(u" cProfile.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("Profile"));
        MakeCollections();
        return m_element;
    });
}

std::shared_ptr<cMenuItem> cProfile::GetMenuItemFromTree(const QString &pKey) const
{
    return Com::trail(u" cProfile.GetMenuItemFromTree() ", [&] {
        Xml::Node found;
        // found stays null when there is no MenuItems child or no key matches. Unlike the
        // wrapElement calls elsewhere, it is still passed to SetMenuItemXML.
        if (const Xml::Node tree = Rules::find(m_element, QStringLiteral("MenuItems"))) {
            for (const Xml::Node &menuItem : descendantItems(tree)) {
                if (Items::hasText(menuItem, QStringLiteral("Key"), pKey)) {
                    found = menuItem;
                    break;
                }
            }
        }
        auto menuItem = std::make_shared<cMenuItem>();
        menuItem->SetMenuItemXML(found);
        return menuItem;
    });
}

void cProfile::DeleteMenuItemsByJob(qint32 pJobCatalogId)
{
    Com::trail(u" cProfile.DeleteMenuItemsByJob() ", [&] {
        const QString id = QString::number(pJobCatalogId);
        // The list is taken once before any change. Afterwards only JobCatalog children and Type
        // texts change, so the MenuItem nodes it holds stay in place.
        for (const Xml::Node &element : descendantItems(Rules::wrapped(m_element))) {
            if (!refersToJob(element, id))
                continue;
            // A throwaway wrapper gives access to the item's own cJobsCatalog, and its changes go
            // straight into the shared element. Example: an item referring to jobs 7 and 9 loses 7
            // and keeps its type; one referring only to 7 ends with no references and becomes
            // "MenuItem".
            cMenuItem menuItem;
            menuItem.SetMenuItemXML(element);
            menuItem.oJobs()->DeleteJobCatalog(pJobCatalogId, QString());
            if (menuItem.oJobs()->GetJobsAsCollection().isEmpty())
                menuItem.SetType(QStringLiteral("MenuItem"));
        }
    });
}

Xml::Node cProfile::GetXMLNode() const
{
    return m_element;
}

void cProfile::SetProfileXML(const Xml::Node &pXmlProfile)
{
    Com::trail(u" cProfile.SetProfileXML() ", [&] {
        m_element = pXmlProfile;
        MakeCollections();
    });
}

std::shared_ptr<cMenuItems> cProfile::GetMenuItems() const
{
    return m_items;
}

QList<std::shared_ptr<cMenuItem>> cProfile::GetMenuItemsAsCollection() const
{
    return Com::trail(u" cProfile.GetMenuItemsAsCollection() ", [&] {
        if (!m_items)
            throw Rules::objectNotSet();
        return m_items->GetMenuItemsAsCollection();
    });
}

Xml::Node cProfile::GetMenuItemsAsXML(bool pCloned) const
{
    return Com::trail(u" cProfile.GetMenuItemsAsXML() ", [&] {
        if (pCloned)
            return Rules::need(m_element, QStringLiteral("MenuItems")).cloneNode(true);
        return Rules::find(m_element, QStringLiteral("MenuItems"));
    });
}

Xml::Node cProfile::GetDocumentation() const
{
    return Com::trail(u" cProfile.GetDocumentation() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Documentation")); });
}

QString cProfile::GetProfileId() const
{
    return Com::trail(u" cProfile.GetProfileId() ",
                      [&] { return Rules::text(m_element, QStringLiteral("PrfId")); });
}

void cProfile::SetProfileId(const QString &pProfileId)
{
    Com::trail(u" cProfile.SetProfileId() ",
               [&] { Rules::setText(m_element, QStringLiteral("PrfId"), pProfileId); });
}

void cProfile::MakeCollections()
{
    Com::trail(u" cProfile.MakeCollections() ", [&] {
        m_items = std::make_shared<cMenuItems>();
        m_items->SetMenuItemsXML(Rules::find(m_element, QStringLiteral("MenuItems")));
    });
}

} // namespace Castowe
