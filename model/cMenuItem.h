#pragma once

#include "model/cJobsCatalog.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Castowe {

class cMenuItems;

// One menu item of a profile's menu tree (Castowe.cMenuItem): a MenuItem element with
// MenuItemId, Key, Type ("MenuItem" or "MenuJob"), Description, BusinessProcessProperties,
// MenuItems (the items below it) and JobsCatalog (its job references, reached through oJobs).
// The items below and oJobs are made anew whenever an element is wrapped.
class cMenuItem {
public:
    std::shared_ptr<cJobsCatalog> oJobs() const;
    void setOJobs(const std::shared_ptr<cJobsCatalog> &jobs);

    QList<std::shared_ptr<cMenuItem>> GetMenuItemsAsCollection() const;
    bool HasChildMenus() const;
    // Replaces the description by a copy of the given one, as the item's last child.
    void SetDescription(const Xml::Node &pDesc);
    void SetMenuItemId(qint32 pId);
    void SetMenuItemKey(const QString &pKey);
    std::shared_ptr<cMenuItems> GetMenuItems() const;
    // The live MenuItems element (or nothing), or a copy of it (91 when it is missing).
    Xml::Node GetMenuItemsAsXML(bool pCloned = false) const;
    Xml::Node GetXMLNode() const;
    Xml::Node GetDescription() const;
    // "" when no language has that exact id.
    QString GetDescriptionInLanguage(const QString &pLang) const;
    // 91, with nothing created, when no language has that id.
    void SetDescriptionInLanguage(const QString &pLang, const QString &pDescription);
    // Marks that language "1" and leaves the other marks alone.
    void SetLanguageAsDefault(const QString &pLang);
    void ClearDefaultLanguage();
    qint32 GetMenuItemId() const;
    QString GetMenuItemKey() const;
    QString GetType() const;
    void SetMenuItemXML(const Xml::Node &pXmlMenuItem);
    Xml::Node Create();
    void SetType(const QString &pType);

private:
    void MakeCollections();
    const cMenuItems &items() const;

    std::shared_ptr<cJobsCatalog> m_oJobs;
    Xml::Node m_element;
    std::shared_ptr<cMenuItems> m_items;
};

} // namespace Castowe
