// The catalog family's members that make new elements from the templates the settings hold.
// Each loads first, so that a failed load leaves the object as it was.
#include "model/Rules.h"
#include "model/Template.h"
#include "model/cCatalog.h"
#include "model/cCatalogDisk.h"
#include "model/cCatalogOrganization.h"
#include "model/cCatalogServer.h"
#include "model/cJobCatalog.h"
#include "model/cMenuItem.h"
#include "model/cProfile.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

void cCatalog::Create()
{
    Com::trail(u" cCatalog.Create() ", [&] {
        m_element = Template::load(u"Catalog"_s);
        MakeCollections();
    });
}

Xml::Node cCatalogDisk::Create()
{
    return Com::trail(u" cCatalogDisk.Create() ", [&] {
        m_element = Template::load(u"CatalogDisk"_s);
        return m_element;
    });
}

Xml::Node cCatalogOrganization::Create()
{
    return Com::trail(u" cCatalogOrganization.Create() ", [&] {
        m_element = Template::load(u"Organization"_s);
        MakeCollections();
        return m_element;
    });
}

Xml::Node cCatalogServer::Create()
{
    return Com::trail(u" cCatalogServer.Create() ", [&] {
        Xml::Node record = Template::load(u"CatalogServer"_s);
        auto user = std::make_shared<cUser>();
        user->Create();
        record.replaceChild(user->GetUserXML(), Rules::need(record, u"User"_s));
        m_element = record;
        m_user = user;
        MakeCollections();
        return m_element;
    });
}

Xml::Node cJobCatalog::Create()
{
    return Com::trail(u" cJobCatalog.Create() ", [&] {
        m_element = Template::load(u"JobCatalog"_s);
        MakeCollections();
        return m_element;
    });
}

Xml::Node cMenuItem::Create()
{
    return Com::trail(u" cMenuItem.Create() ", [&] {
        m_element = Template::load(u"MenuItem"_s);
        MakeCollections();
        return m_element;
    });
}

Xml::Node cProfile::Create()
{
    return Com::trail(u" cProfile.Create() ", [&] {
        m_element = Template::load(u"Profile"_s);
        MakeCollections();
        return m_element;
    });
}

} // namespace Castowe
