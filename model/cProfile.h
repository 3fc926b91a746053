#pragma once

#include "model/cMenuItem.h"
#include "model/cMenuItems.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Castowe {

// One profile (Castowe.cProfile): a Profile element with PrfId, Documentation and MenuItems,
// its menu tree, reached through a menu items collection made anew whenever an element is set.
class cProfile {
public:
    Xml::Node Create();
    // The first item at any depth of the menu tree whose Key text equals the key exactly. A
    // missing key is an error (91), never nothing.
    std::shared_ptr<cMenuItem> GetMenuItemFromTree(const QString &pKey) const;
    // Removes one reference to the job from every menu item, at any depth, that refers to it;
    // an item left without job references becomes a plain "MenuItem". No item is removed.
    void DeleteMenuItemsByJob(qint32 pJobCatalogId);
    Xml::Node GetXMLNode() const;
    void SetProfileXML(const Xml::Node &pXmlProfile);
    std::shared_ptr<cMenuItems> GetMenuItems() const;
    QList<std::shared_ptr<cMenuItem>> GetMenuItemsAsCollection() const;
    // The live MenuItems element (or nothing), or a copy of it (91 when it is missing).
    Xml::Node GetMenuItemsAsXML(bool pCloned = false) const;
    Xml::Node GetDocumentation() const;
    QString GetProfileId() const;
    void SetProfileId(const QString &pProfileId);

private:
    void MakeCollections();

    Xml::Node m_element;
    std::shared_ptr<cMenuItems> m_items;
};

} // namespace Castowe
