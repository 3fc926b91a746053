#include "tests/designer/server/CatalogPass.h"

#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServers.h"
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "sync/client/cSynchronize.h"

namespace CatalogPass {

namespace {

// The catalog document, saved to its own file.
class CatalogDocument : public Halvane::cDocument {
public:
    CatalogDocument(QString path, std::shared_ptr<Castowe::cCatalog> catalog)
        : m_path(std::move(path)), m_catalog(std::move(catalog))
    {
    }
    void ChangeLanguage() override {}
    void ChangeSettings() override {}
    bool DocAskSave(bool) override { return false; }
    void DocClose(bool) override {}
    bool DocLoad(qint32, const QString &) override { return true; }
    bool DocSave(bool) override
    {
        m_catalog->Save(m_path);
        return true;
    }
    bool DocSaveAs() override { return false; }
    void DocShow() override {}
    QString GetDocumentAsXML() override { return m_catalog->GetCatalogXml().xml(); }
    QString GetDocumentType() override { return QStringLiteral("Catalog"); }
    Halvane::DocumentObject GetObject() override { return m_catalog; }
    void MarkModified() override {}
    void Refresh() override {}
    void UpdateLanguages() override {}

private:
    QString m_path;
    std::shared_ptr<Castowe::cCatalog> m_catalog;
};

} // namespace

QString jobText(int number)
{
    return QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type><SubType><![CDATA[SCRIPT]]>"
                          "</SubType><ExecutionEngine/><Properties><Description><Languages><Language><LanguageId>ENG"
                          "</LanguageId><Default>1</Default><Description><![CDATA[Job %1]]></Description>"
                          "</Language></Languages></Description></Properties><Synchronize><Servers/></Synchronize>"
                          "</Definition><Schedule/><FreeDefinition><Sensor><Script>Main = %1</Script></Sensor>"
                          "</FreeDefinition></JobDefinition>")
        .arg(number);
}

QString catalogText(const QStringList &paths)
{
    QString references;
    for (int i = 0; i < paths.size(); ++i)
        references += QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath><![CDATA[%2]]></JobPath>"
                                     "<JobIconPath/><Description><Languages/></Description><Servers/></JobCatalog>")
                          .arg(i + 1)
                          .arg(paths.at(i));
    return QStringLiteral("<Catalog><Type>GENERAL</Type><FileName/><Properties><Description><Languages><Language>"
                          "<LanguageId>ENG</LanguageId><Default>1</Default><Description>Plant</Description></Language>"
                          "</Languages></Description></Properties><Documentation><Languages/></Documentation>"
                          "<Profiles/><JobsCatalog>%1</JobsCatalog><Synchronize><Servers/></Synchronize></Catalog>")
        .arg(references);
}

void publish(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &catalogPath,
             const QList<Halvane::MarkedJob> &marked)
{
    Xml::Document file;
    if (!file.load(catalogPath))
        throw Com::ComError(file.parseError().errorCode, file.parseError().reason);
    auto catalog = std::make_shared<Castowe::cCatalog>();
    catalog->SetCatalogXml(file.documentElement());
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { catalog->Save(catalogPath); },
                                                           [] { return true; }, [&] { return marked; }});
    publishing.oSyncro = sync;
    publishing.oCatalog = catalog;
    publishing.oDocument = std::make_shared<CatalogDocument>(catalogPath, catalog);
    auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
    organizations->MakeOrganizationsXML();
    publishing.oOrganizations = organizations;
    if (catalog->oCatalogServers()->ExistServer(sync->Url()))
        publishing.UpdateCatalog();
    else
        publishing.NewCatalog();
}

} // namespace CatalogPass
