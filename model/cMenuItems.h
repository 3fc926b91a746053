#pragma once

#include "model/Items.h"
#include "model/cMenuItem.h"

#include <QList>
#include <memory>

namespace Castowe {

// The menu items of a profile or of a menu item (Castowe.cMenuItems): the direct MenuItem
// children of a MenuItems element. Numbers match by the MenuItemId text against the number's
// decimal text, keys by the exact Key text.
class cMenuItems {
public:
    QList<std::shared_ptr<cMenuItem>> GetMenuItemsAsCollection() const;
    bool AddMenuItem(const std::shared_ptr<cMenuItem> &pMenuItem);
    void SetMenuItemsXML(const Xml::Node &pXmlMenuItems);
    qint32 GetNewMenuItemId() const;
    bool DeleteMenuItem(qint32 pMenuItemId);
    std::shared_ptr<cMenuItem> GetMenuItem(qint32 pMenuItemId) const;
    std::shared_ptr<cMenuItem> GetMenuItemByKey(const QString &pMenuItemKey) const;
    // Replaces, in place, the Type, Description and BusinessProcessProperties of the stored item
    // with that number by copies of the given item's; its id, key, sub-items, job references and
    // position stay. 91 before any change when no item has the number.
    bool ModifyMenuItem(const std::shared_ptr<cMenuItem> &pMenuItem);

private:
    Xml::Node m_element;
    mutable Items::NumberMemo m_numbers;
};

} // namespace Castowe
