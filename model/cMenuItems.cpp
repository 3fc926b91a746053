/*
 * Manages the MenuItem children of one MenuItems element, keyed by MenuItemId: it lists, adds,
 * deletes, looks up by number or Key, and modifies them. AddMenuItem and GetNewMenuItemId share
 * the m_numbers memo, which SetMenuItemsXML empties when a new element is wrapped. Lookups and
 * wrappers go through the shared Items helper.
 */
#include "model/cMenuItems.h"

#include "model/Items.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

const Items &menuItems()
{
    static const Items items(QStringLiteral("MenuItem"), QStringLiteral("MenuItemId"));
    return items;
}

// Turns a null pointer into objectNotSet, so every caller fails the same way before touching the
// collection.
const cMenuItem &item(const std::shared_ptr<cMenuItem> &menuItem)
{
    if (!menuItem)
        throw Rules::objectNotSet();
    return *menuItem;
}

} // namespace

QList<std::shared_ptr<cMenuItem>> cMenuItems::GetMenuItemsAsCollection() const
{
    return Com::trail(u" cMenuItems.GetMenuItemsAsCollection() ", [&] {
        return wrapElements<cMenuItem>(menuItems().all(m_element), &cMenuItem::SetMenuItemXML);
    });
}

bool cMenuItems::AddMenuItem(const std::shared_ptr<cMenuItem> &pMenuItem)
{
    return Com::trail(u" cMenuItems.AddMenuItem() ", [&] {
        menuItems().add(m_element, item(pMenuItem).GetXMLNode(), m_numbers);
        return true;
    });
}

void cMenuItems::SetMenuItemsXML(const Xml::Node &pXmlMenuItems)
{
    m_element = pXmlMenuItems;
    m_numbers = {};
}

qint32 cMenuItems::GetNewMenuItemId() const
{
    return Com::trail(u" cMenuItems.GetNewMenuItemId() ",
                      [&] { return menuItems().nextNumber(m_element, m_numbers); });
}

bool cMenuItems::DeleteMenuItem(qint32 pMenuItemId)
{
    return Com::trail(u" cMenuItems.DeleteMenuItem() ", [&] {
        // The number is turned into its decimal text for the match; true is returned unless remove
        // throws.
        menuItems().remove(m_element, QString::number(pMenuItemId));
        return true;
    });
}

std::shared_ptr<cMenuItem> cMenuItems::GetMenuItem(qint32 pMenuItemId) const
{
    return Com::trail(u" cMenuItems.GetMenuItem() ", [&] {
        return wrapElement<cMenuItem>(menuItems().find(m_element, QString::number(pMenuItemId)),
                                      &cMenuItem::SetMenuItemXML);
    });
}

std::shared_ptr<cMenuItem> cMenuItems::GetMenuItemByKey(const QString &pMenuItemKey) const
{
    return Com::trail(u" cMenuItems.GetMenuItemByKey() ", [&] {
        const Xml::Node found = menuItems().findIf(m_element, [&](const Xml::Node &menuItem) {
            return Items::hasText(menuItem, QStringLiteral("Key"), pMenuItemKey);
        });
        return wrapElement<cMenuItem>(found, &cMenuItem::SetMenuItemXML);
    });
}

bool cMenuItems::ModifyMenuItem(const std::shared_ptr<cMenuItem> &pMenuItem)
{
    return Com::trail(u" cMenuItems.ModifyMenuItem() ", [&] {
        const cMenuItem &given = item(pMenuItem);
        // The copy is taken before the stored item is touched, so the given item may even wrap the
        // stored element itself.
        const Xml::Node copy = Rules::wrapped(given.GetXMLNode()).cloneNode(true);
        Xml::Node stored =
            Rules::wrapped(menuItems().find(m_element, QString::number(given.GetMenuItemId())));
        for (const QString &name :
             {QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("BusinessProcessProperties")}) {
            // The stored child is looked up before the given one. A name missing from either side
            // throws there, after the earlier names in the list have already been replaced.
            const Xml::Node old = Rules::need(stored, name);
            stored.replaceChild(Rules::need(copy, name).cloneNode(true), old);
        }
        return true;
    });
}

} // namespace Castowe
