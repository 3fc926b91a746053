#include "tests/designer/server/CatalogPass.h"

#include "designer/shell/cDocument.h"
#include "model/cCatalog.h"
#include "model/cCatalogOrganizations.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"
#include "sync/client/cSynchronize.h"

namespace CatalogPass {

namespace {

// A document over a job or a catalog, saved to its own file.
class FileDocument : public Halvane::cDocument {
public:
    FileDocument(QString path, Halvane::DocumentObject object) : m_path(std::move(path)), m_object(std::move(object))
    {
        setCaption(m_path);
    }
    void ChangeLanguage() override {}
    void ChangeSettings() override {}
    bool DocAskSave(bool) override { return false; }
    void DocClose(bool) override {}
    bool DocLoad(qint32, const QString &) override { return true; }
    bool DocSave(bool) override
    {
        if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object))
            (*job)->Save(m_path);
        else
            std::get<std::shared_ptr<Castowe::cCatalog>>(m_object)->Save(m_path);
        return true;
    }
    bool DocSaveAs() override { return false; }
    void DocShow() override {}
    QString GetDocumentAsXML() override
    {
        if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object))
            return (*job)->GetJobNodeXML().xml();
        return std::get<std::shared_ptr<Castowe::cCatalog>>(m_object)->GetCatalogXml().xml();
    }
    QString GetDocumentType() override
    {
        return std::holds_alternative<std::shared_ptr<Castowe::cJob>>(m_object) ? QStringLiteral("Job")
                                                                                : QStringLiteral("Catalog");
    }
    Halvane::DocumentObject GetObject() override { return m_object; }
    void MarkModified() override {}
    void Refresh() override {}
    void UpdateLanguages() override {}

private:
    QString m_path;
    Halvane::DocumentObject m_object;
};

Xml::Node rootOf(Xml::Document &file, const QString &path)
{
    if (!file.load(path))
        throw Com::ComError(file.parseError().errorCode, file.parseError().reason);
    return file.documentElement();
}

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
    auto catalog = std::make_shared<Castowe::cCatalog>();
    catalog->SetCatalogXml(rootOf(file, catalogPath));
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { catalog->Save(catalogPath); },
                                                           [] { return true; }, [&] { return marked; }});
    publishing.oSyncro = sync;
    publishing.oCatalog = catalog;
    publishing.oDocument = std::make_shared<FileDocument>(catalogPath, catalog);
    auto organizations = std::make_shared<Castowe::cCatalogOrganizations>();
    organizations->MakeOrganizationsXML();
    publishing.oOrganizations = organizations;
    // As the dialog does before it shows the catalog's records.
    publishing.SettleDocument();
    if (catalog->oCatalogServers()->ExistServer(sync->Url()))
        publishing.UpdateCatalog();
    else
        publishing.NewCatalog();
}

void publishJob(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &jobPath)
{
    Xml::Document file;
    auto job = std::make_shared<Castowe::cJob>();
    job->SetJobNodeXML(rootOf(file, jobPath));
    Halvane::Publishing publishing(Halvane::PublishingHost{[](bool) {}, [] {}, [&] { job->Save(jobPath); },
                                                           [] { return false; }, [] { return QList<Halvane::MarkedJob>(); }});
    publishing.oSyncro = sync;
    publishing.oJob = job;
    publishing.oDocument = std::make_shared<FileDocument>(jobPath, job);
    publishing.SettleDocument();
    if (job->oJobServers()->ExistServer(sync->Url()))
        publishing.UpdateJob(false);
    else
        publishing.NewJob(false);
}

} // namespace CatalogPass
