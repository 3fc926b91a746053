#include "model/cCatalog.h"

#include "model/Languages.h"
#include "model/Rules.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {

const Com::Registration<cCatalog> registration(u"Castowe.cCatalog"_s,
                                               [] { return std::make_shared<cCatalog>(); });

const QString LanguagesPath = u"Properties/Description/Languages"_s;

} // namespace

void cCatalog::Create()
{
    Com::trail(u" cCatalog.Create() ", [&] {
        m_element = Rules::pattern(u"Catalog"_s);
        MakeCollections();
    });
}

std::shared_ptr<cProfiles> cCatalog::oProfiles() const
{
    return m_oProfiles;
}

void cCatalog::setOProfiles(const std::shared_ptr<cProfiles> &profiles)
{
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
    return Com::trail(u" cCatalog.GetProperties() ",
                      [&] { return Rules::find(m_element, u"Properties"_s); });
}

void cCatalog::SetProperties(const Xml::Node &pNode)
{
    Com::trail(u" cCatalog.SetProperties() ",
               [&] { Rules::replaceByCopy(m_element, u"Properties"_s, pNode); });
}

void cCatalog::SetDocumentation(const Xml::Node &pNode)
{
    Com::trail(u" cCatalog.SetDocumentation() ",
               [&] { Rules::replaceByCopy(m_element, u"Documentation"_s, pNode); });
}

void cCatalog::Save(const QString &pFileName) const
{
    Com::trail(u" cCatalog.Save() ", [&] { Rules::save(m_element, pFileName); });
}

Xml::Node cCatalog::GetDocumentation()
{
    return Com::trail(u" cCatalog.GetDocumentation() ", [&] {
        if (Xml::Node documentation = Rules::find(m_element, u"Documentation"_s))
            return documentation;
        Xml::Node documentation = Rules::newNode(Xml::NodeType::Element, u"Documentation"_s);
        documentation.appendChild(Rules::newNode(Xml::NodeType::Element, u"Languages"_s));
        m_element.appendChild(documentation);
        return Rules::find(m_element, u"Documentation"_s);
    });
}

QString cCatalog::GetComments() const
{
    return Com::trail(u" cCatalog.GetComments() ",
                      [&] { return Rules::text(m_element, u"Properties/Comments"_s); });
}

QString cCatalog::GetCategory() const
{
    return Com::trail(u" cCatalog.GetCategory() ",
                      [&] { return Rules::text(m_element, u"Properties/Category"_s); });
}

QString cCatalog::GetDefaultDescription() const
{
    return Com::trail(u" cCatalog.GetDefaultDescription() ",
                      [&] { return Rules::defaultDescription(m_element, u"Properties"_s); });
}

Xml::Node cCatalog::GetDescription() const
{
    return Com::trail(u" cCatalog.GetDescription() ",
                      [&] { return Rules::find(m_element, u"Properties/Description"_s); });
}

QString cCatalog::GetDescriptionInLanguage(const QString &pLang) const
{
    return Com::trail(u" cCatalog.GetDescriptionInLanguage() ",
                      [&] { return Languages::descriptionIn(m_element, LanguagesPath, pLang); });
}

void cCatalog::SetAuthor(const QString &pAuthor)
{
    Com::trail(u" cCatalog.SetAuthor() ",
               [&] { Rules::setText(m_element, u"Properties/Author"_s, pAuthor); });
}

void cCatalog::SetCategory(const QString &pCategory)
{
    Com::trail(u" cCatalog.SetCategory() ",
               [&] { Rules::setText(m_element, u"Properties/Category"_s, pCategory); });
}

void cCatalog::SetCatalogXml(const Xml::Node &pCatalogXml)
{
    Com::trail(u" cCatalog.SetCatalogXml() ", [&] {
        m_element = pCatalogXml;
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
               [&] { Rules::setText(m_element, u"Properties/Comments"_s, pComments); });
}

void cCatalog::SetType(const QString &pType)
{
    Com::trail(u" cCatalog.SetType() ", [&] { Rules::setText(m_element, u"Type"_s, pType); });
}

void cCatalog::SetFileName(const QString &pFileName)
{
    Com::trail(u" cCatalog.SetFileName() ",
               [&] { Rules::setText(m_element, u"FileName"_s, pFileName); });
}

void cCatalog::SetDescription(const Xml::Node &pNodoDescription)
{
    Com::trail(u" cCatalog.SetDescription() ", [&] {
        Rules::replaceByCopy(m_element, u"Properties/Description"_s, pNodoDescription);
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
                      [&] { return Rules::text(m_element, u"Properties/Author"_s); });
}

QString cCatalog::GetType() const
{
    return Com::trail(u" cCatalog.GetType() ", [&] { return Rules::text(m_element, u"Type"_s); });
}

QString cCatalog::GetFileName() const
{
    return Rules::text(m_element, u"FileName"_s);
}

void cCatalog::MakeCollections()
{
    Com::trail(u" cCatalog.MakeCollections() ", [&] {
        m_oProfiles = std::make_shared<cProfiles>();
        m_oProfiles->SetProfilesXML(Rules::find(m_element, u"Profiles"_s));
        m_oJobsCatalog = std::make_shared<cJobsCatalog>();
        m_oJobsCatalog->SetJobsXML(Rules::find(m_element, u"JobsCatalog"_s));
        m_oCatalogServers = std::make_shared<cCatalogServers>();
        m_oCatalogServers->SetServersXML(Rules::find(m_element, u"Synchronize/Servers"_s));
    });
}

} // namespace Castowe
