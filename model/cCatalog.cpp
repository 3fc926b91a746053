/*
 * Implements the catalog wrapper: almost every member runs one Rules or Languages call on the
 * wrapped root inside Com::trail, with its own label. Create and SetCatalogXml rebind the root and
 * then rebuild the three collection wrappers from its Profiles, JobsCatalog and
 * Synchronize/Servers children, so the collections follow those two calls only. The setOProfiles
 * family swaps a collection object without touching the XML. Description data sits under
 * Properties, while Type and FileName are direct children of the root.
 */
#include "model/cCatalog.h"

#include "model/Languages.h"
#include "model/Rules.h"
#include "platform/com/Trail.h"

namespace Castowe {

namespace {

// This path is passed from the root to every Languages call, so all three per-language members act
// on the same list.
const QString LanguagesPath = QStringLiteral("Properties/Description/Languages");

} // namespace

void cCatalog::Create()
{
    Com::trail(u" cCatalog.Create() ", [&] {
        m_element = Rules::pattern(QStringLiteral("Catalog"));
        MakeCollections();
    });
}

std::shared_ptr<cProfiles> cCatalog::oProfiles() const
{
    return m_oProfiles;
}

void cCatalog::setOProfiles(const std::shared_ptr<cProfiles> &profiles)
{
    // Only the wrapper object changes. The catalog XML keeps whatever elements it held.
    m_oProfiles = profiles;
}

std::shared_ptr<cJobsCatalog> cCatalog::oJobsCatalog() const
{
    return m_oJobsCatalog;
}

void cCatalog::setOJobsCatalog(const std::shared_ptr<cJobsCatalog> &jobs)
{
    m_oJobsCatalog = jobs;
}

std::shared_ptr<cCatalogServers> cCatalog::oCatalogServers() const
{
    return m_oCatalogServers;
}

void cCatalog::setOCatalogServers(const std::shared_ptr<cCatalogServers> &servers)
{
    m_oCatalogServers = servers;
}

Xml::Node cCatalog::GetProperties() const
{
    // Gives the live Properties element, or a null node when it is absent. Only a missing root
    // raises 91.
    return Com::trail(u" cCatalog.GetProperties() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Properties")); });
}

void cCatalog::SetProperties(const Xml::Node &pNode)
{
    // The given node is deep-copied, so later edits to pNode do not reach the catalog.
    Com::trail(u" cCatalog.SetProperties() ",
               [&] { Rules::replaceByCopy(m_element, QStringLiteral("Properties"), pNode); });
}

void cCatalog::SetDocumentation(const Xml::Node &pNode)
{
    Com::trail(u" cCatalog.SetDocumentation() ",
               [&] { Rules::replaceByCopy(m_element, QStringLiteral("Documentation"), pNode); });
}

Fs::WriteResult cCatalog::Save(const QString &pFileName, const Fs::Expected &pExpected) const
{
    // The catalog element itself is left unchanged; only the file is written.
    return Com::trail(u" cCatalog.Save() ", [&] { return Rules::save(m_element, pFileName, pExpected); });
}

Xml::Node cCatalog::GetDocumentation()
{
    return Com::trail(u" cCatalog.GetDocumentation() ", [&] {
        // Rules::find raises 91 on a null root, so the append below never runs without a root. An
        // existing Documentation is returned live and unchanged.
        if (Xml::Node documentation = Rules::find(m_element, QStringLiteral("Documentation")))
            return documentation;
        Xml::Node documentation = Rules::newNode(Xml::NodeType::Element, QStringLiteral("Documentation"));
        documentation.appendChild(Rules::newNode(Xml::NodeType::Element, QStringLiteral("Languages")));
        // The new element becomes the root's last child. The lookup below then returns that same
        // node through the usual path.
        m_element.appendChild(documentation);
        return Rules::find(m_element, QStringLiteral("Documentation"));
    });
}

QString cCatalog::GetComments() const
{
    return Com::trail(u" cCatalog.GetComments() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Properties/Comments")); });
}

QString cCatalog::GetCategory() const
{
    return Com::trail(u" cCatalog.GetCategory() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Properties/Category")); });
}

QString cCatalog::GetDefaultDescription() const
{
    // Reads under Properties/Description/Languages, the same list that LanguagesPath names.
    return Com::trail(u" cCatalog.GetDefaultDescription() ",
                      [&] { return Rules::defaultDescription(m_element, QStringLiteral("Properties")); });
}

Xml::Node cCatalog::GetDescription() const
{
    // Gives a null node, not an error, when Properties or its Description is missing.
    return Com::trail(u" cCatalog.GetDescription() ",
                      [&] { return Rules::find(m_element, QStringLiteral("Properties/Description")); });
}

QString cCatalog::GetDescriptionInLanguage(const QString &pLang) const
{
    return Com::trail(u" cCatalog.GetDescriptionInLanguage() ",
                      [&] { return Languages::descriptionIn(m_element, LanguagesPath, pLang); });
}

void cCatalog::SetAuthor(const QString &pAuthor)
{
    Com::trail(u" cCatalog.SetAuthor() ",
               [&] { Rules::setText(m_element, QStringLiteral("Properties/Author"), pAuthor); });
}

void cCatalog::SetCategory(const QString &pCategory)
{
    Com::trail(u" cCatalog.SetCategory() ",
               [&] { Rules::setText(m_element, QStringLiteral("Properties/Category"), pCategory); });
}

void cCatalog::SetCatalogXml(const Xml::Node &pCatalogXml)
{
    Com::trail(u" cCatalog.SetCatalogXml() ", [&] {
        // The element is stored even when null. MakeCollections then raises 91 from its first
        // lookup.
        m_element = pCatalogXml;
        // Runs after the assignment, so the collections wrap the new root's children and not the
        // old ones.
        MakeCollections();
    });
}

Xml::Node cCatalog::GetCatalogXml() const
{
    return m_element;
}

void cCatalog::SetComments(const QString &pComments)
{
    Com::trail(u" cCatalog.SetComments() ",
               [&] { Rules::setText(m_element, QStringLiteral("Properties/Comments"), pComments); });
}

void cCatalog::SetType(const QString &pType)
{
    // Type sits directly under the root, not under Properties.
    Com::trail(u" cCatalog.SetType() ", [&] { Rules::setText(m_element, QStringLiteral("Type"), pType); });
}

void cCatalog::SetFileName(const QString &pFileName)
{
    Com::trail(u" cCatalog.SetFileName() ",
               [&] { Rules::setText(m_element, QStringLiteral("FileName"), pFileName); });
}

void cCatalog::SetDescription(const Xml::Node &pNodoDescription)
{
    Com::trail(u" cCatalog.SetDescription() ", [&] {
        Rules::replaceByCopy(m_element, QStringLiteral("Properties/Description"), pNodoDescription);
    });
}

void cCatalog::SetDescriptionInLanguage(const QString &pLang, const QString &pDescription)
{
    Com::trail(u" cCatalog.SetDescriptionInLanguage() ", [&] {
        Languages::setDescriptionIn(m_element, LanguagesPath, pLang, pDescription);
    });
}

void cCatalog::SetLanguageAsDefault(const QString &pLang)
{
    Com::trail(u" cCatalog.SetLanguageAsDefault() ",
               [&] { Languages::markDefault(m_element, LanguagesPath, pLang); });
}

QString cCatalog::GetAuthor() const
{
    return Com::trail(u" cCatalog.GetAuthor() ",
                      [&] { return Rules::text(m_element, QStringLiteral("Properties/Author")); });
}

QString cCatalog::GetType() const
{
    return Com::trail(u" cCatalog.GetType() ", [&] { return Rules::text(m_element, QStringLiteral("Type")); });
}

QString cCatalog::GetFileName() const
{
    return Rules::text(m_element, QStringLiteral("FileName"));
}

void cCatalog::MakeCollections()
{
    Com::trail(u" cCatalog.MakeCollections() ", [&] {
        // Each collection is made anew, so wrappers handed out earlier still point at the old
        // elements.
        m_oProfiles = std::make_shared<cProfiles>();
        // An absent child gives the collection a null node. Only a null root raises 91 here, after
        // m_oProfiles has already been replaced.
        m_oProfiles->SetProfilesXML(Rules::find(m_element, QStringLiteral("Profiles")));
        m_oJobsCatalog = std::make_shared<cJobsCatalog>();
        m_oJobsCatalog->SetJobsXML(Rules::find(m_element, QStringLiteral("JobsCatalog")));
        m_oCatalogServers = std::make_shared<cCatalogServers>();
        m_oCatalogServers->SetServersXML(Rules::find(m_element, QStringLiteral("Synchronize/Servers")));
    });
}

} // namespace Castowe
