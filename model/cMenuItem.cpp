/*
 * Wraps one MenuItem element and reads or writes its texts, description and per-language
 * descriptions through the Rules and Languages helpers. Create and SetMenuItemXML both end in
 * MakeCollections, which binds a fresh cMenuItems to the MenuItems child and a fresh cJobsCatalog
 * to the JobsCatalog child. The child-menu methods go through items(), which refuses to work until
 * one of those two calls has run.
 */
#include "model/cMenuItem.h"

#include "model/Languages.h"
#include "model/Rules.h"
#include "model/cMenuItems.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

// The path is relative to the item element, and all four language methods share it.
const QString LanguagesPath = QStringLiteral("Description/Languages");

} // namespace

Xml::Node cMenuItem::Create()
{
    return Com::trail(u" cMenuItem.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("MenuItem"));
        MakeCollections();
        return m_element;
    });
}

std::shared_ptr<cJobsCatalog> cMenuItem::oJobs() const
{
    return m_oJobs;
}

// Takes the collection as given, without checking it against this item's JobsCatalog child.
void cMenuItem::setOJobs(const std::shared_ptr<cJobsCatalog> &jobs)
{
    m_oJobs = jobs;
}

// m_items is null before Create or SetMenuItemXML has run; objectNotSet is thrown then rather than
// a null being dereferenced.
const cMenuItems &cMenuItem::items() const
{
    if (!m_items)
        throw Rules::objectNotSet();
    return *m_items;
}

QList<std::shared_ptr<cMenuItem>> cMenuItem::GetMenuItemsAsCollection() const
{
    return Com::trail(u" cMenuItem.GetMenuItemsAsCollection() ",
                      [&] { return items().GetMenuItemsAsCollection(); });
}

// Builds the full wrapper list of direct children just to test whether it is empty.
bool cMenuItem::HasChildMenus() const
{
    return Com::trail(u" cMenuItem.HasChildMenus() ",
                      [&] { return !items().GetMenuItemsAsCollection().isEmpty(); });
}

void cMenuItem::SetDescription(const Xml::Node &pDesc)
{
    Com::trail(u" cMenuItem.SetDescription() ",
               [&] { Rules::replaceByCopy(m_element, QStringLiteral("Description"), pDesc); });
}

void cMenuItem::SetMenuItemId(qint32 pId)
{
    Com::trail(u" cMenuItem.SetMenuItemId() ",
               [&] { Rules::setNumber(m_element, QStringLiteral("MenuItemId"), pId); });
}

void cMenuItem::SetMenuItemKey(const QString &pKey)
{
    Com::trail(u" cMenuItem.SetMenuItemKey() ",
               [&] { Rules::setText(m_element, QStringLiteral("Key"), pKey); });
}

std::shared_ptr<cMenuItems> cMenuItem::GetMenuItems() const
{
    return m_items;
}

Xml::Node cMenuItem::GetMenuItemsAsXML(bool pCloned) const
{
    return Com::trail(u" cMenuItem.GetMenuItemsAsXML() ", [&] {
        // The copy is deep, so edits to it never reach the item. Without pCloned the caller gets
        // the live child, and edits to it do reach the item.
        if (pCloned)
            return Rules::need(m_element, QStringLiteral("MenuItems")).cloneNode(true);
        return Rules::find(m_element, QStringLiteral("MenuItems"));
    });
}

Xml::Node cMenuItem::GetXMLNode() const
{
    return m_element;
}

Xml::Node cMenuItem::GetDescription() const
{
    return Com::trail(u" cMenuItem.GetDescription() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Description")); });
}

QString cMenuItem::GetDescriptionInLanguage(const QString &pLang) const
{
    return Com::trail(u" cMenuItem.GetDescriptionInLanguage() ",
                      [&] { return Languages::descriptionIn(m_element, LanguagesPath, pLang); });
}

void cMenuItem::SetDescriptionInLanguage(const QString &pLang, const QString &pDescription)
{
    Com::trail(u" cMenuItem.SetDescriptionInLanguage() ", [&] {
        Languages::setDescriptionIn(m_element, LanguagesPath, pLang, pDescription);
    });
}

void cMenuItem::SetLanguageAsDefault(const QString &pLang)
{
    Com::trail(u" cMenuItem.SetLanguageAsDefault() ",
               [&] { Languages::markDefault(m_element, LanguagesPath, pLang); });
}

void cMenuItem::ClearDefaultLanguage()
{
    Com::trail(u" cMenuItem.ClearDefaultLanguage() ",
               [&] { Languages::clearDefaults(m_element, LanguagesPath); });
}

qint32 cMenuItem::GetMenuItemId() const
{
    return Com::trail(u" cMenuItem.GetMenuItemId() ",
                      [&] { return Rules::number(m_element, QStringLiteral("MenuItemId")); });
}

QString cMenuItem::GetMenuItemKey() const
{
    return Com::trail(u" cMenuItem.GetMenuItemKey() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Key")); });
}

QString cMenuItem::GetType() const
{
    return Com::trail(u" cMenuItem.GetType() ", [&] { return Rules::text(m_element, QStringLiteral("Type")); });
}

// The element is assigned before the collections are rebuilt, so they bind to the new element's
// children. Collections handed out earlier by GetMenuItems or oJobs keep pointing at the old ones.
void cMenuItem::SetMenuItemXML(const Xml::Node &pXmlMenuItem)
{
    Com::trail(u" cMenuItem.SetMenuItemXML() ", [&] {
        m_element = pXmlMenuItem;
        MakeCollections();
    });
}

void cMenuItem::SetType(const QString &pType)
{
    Com::trail(u" cMenuItem.SetType() ", [&] { Rules::setText(m_element, QStringLiteral("Type"), pType); });
}

// Both collections are replaced with new objects rather than the existing ones being rebound,
// which also discards any collection set through setOJobs.
void cMenuItem::MakeCollections()
{
    Com::trail(u" cMenuItem.MakeCollections() ", [&] {
        m_items = std::make_shared<cMenuItems>();
        m_items->SetMenuItemsXML(Rules::find(m_element, QStringLiteral("MenuItems")));
        m_oJobs = std::make_shared<cJobsCatalog>();
        m_oJobs->SetJobsXML(Rules::find(m_element, QStringLiteral("JobsCatalog")));
    });
}

} // namespace Castowe
