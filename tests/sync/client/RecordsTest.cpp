/*
 * Tests the client's record classes that wrap the server's answers. The list classes parse a
 * markup string and hand out a new record for each direct child entry of the expected name. The
 * record classes read their fields from the element they hold. Helpers build a one-entry job list
 * or a bound user from markup, so each case states only the fields under test. Failures are
 * checked by error number and by the member label that ends the error source. Missing user and
 * organization fields answer an "Error. … Node not defined" text instead of failing.
 */
#include "ClientTestSupport.h"

#include "platform/com/Registry.h"
#include "sync/client/Registration.h"
#include "sync/client/cSyncCatalog.h"
#include "sync/client/cSyncCatalogs.h"
#include "sync/client/cSyncJob.h"
#include "sync/client/cSyncJobs.h"
#include "sync/client/cSyncOrganization.h"
#include "sync/client/cSyncOrganizations.h"
#include "sync/client/cSyncUser.h"
#include "sync/client/cSynchronize.h"

#include <gtest/gtest.h>

using namespace Gorstel;
using ClientTests::errorOf;

namespace {

// A job entry whose fields are given as markup.
std::shared_ptr<cSyncJob> jobOver(const QString &fields)
{
    // Wraps the given fields in one Job under a Jobs root, so the first record listed is the one
    // under test.
    cSyncJobs list;
    list.SetJobsXML(QStringLiteral("<Jobs><Job>") + fields + QStringLiteral("</Job></Jobs>"));
    return list.GetJobsAsCollection().at(0);
}

QString languages(const QString &list)
{
    // Wraps a language list in the Description and Languages elements that GetDefaultDescription
    // reads.
    return QStringLiteral("<Description><Languages>") + list + QStringLiteral("</Languages></Description>");
}

QString language(const QString &isDefault, const QString &description)
{
    // Builds one language entry; only Default and Description vary between cases, and the id is
    // always X.
    return QStringLiteral("<Language><LanguageId>X</LanguageId><Default>%1</Default><Description>%2</Description></Language>")
        .arg(isDefault, description);
}

std::shared_ptr<cSyncUser> userOver(const QString &markup)
{
    // The parse result is not checked here; the root, whatever it is, is bound to a new user.
    Xml::Document document;
    document.loadXML(markup);
    auto user = std::make_shared<cSyncUser>();
    user->SetUserXML(document.documentElement());
    return user;
}

} // namespace

TEST(SyncRecords, EveryClassServesItsProgId)
{
    // The classes are registered first; each prog id must then create an object of its class.
    Gorstel::registerAll();
    EXPECT_TRUE(Com::Registry::create<cSynchronize>(QStringLiteral("Gorstel.cSynchronize")));
    EXPECT_TRUE(Com::Registry::create<cSyncJobs>(QStringLiteral("Gorstel.cSyncJobs")));
    EXPECT_TRUE(Com::Registry::create<cSyncJob>(QStringLiteral("Gorstel.cSyncJob")));
    EXPECT_TRUE(Com::Registry::create<cSyncCatalogs>(QStringLiteral("Gorstel.cSyncCatalogs")));
    EXPECT_TRUE(Com::Registry::create<cSyncCatalog>(QStringLiteral("Gorstel.cSyncCatalog")));
    EXPECT_TRUE(Com::Registry::create<cSyncOrganizations>(QStringLiteral("Gorstel.cSyncOrganizations")));
    EXPECT_TRUE(Com::Registry::create<cSyncOrganization>(QStringLiteral("Gorstel.cSyncOrganization")));
    EXPECT_TRUE(Com::Registry::create<cSyncUser>(QStringLiteral("Gorstel.cSyncUser")));
}

TEST(SyncRecords, ListsTakeOnlyTheirDirectEntriesAndFailWithoutARoot)
{
    cSyncJobs jobs;
    // Only the two direct Job children count. The lower-case job, the Catalog and the Job nested
    // in Other are skipped, and the order follows the markup.
    jobs.SetJobsXML(QStringLiteral("<Jobs><Job><JobId>1</JobId></Job><job/><Catalog/>"
                                   "<Other><Job><JobId>9</JobId></Job></Other><Job><JobId>2</JobId></Job></Jobs>"));
    const auto listed = jobs.GetJobsAsCollection();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0)->GetJobId(), 1);
    EXPECT_EQ(listed.at(1)->GetJobId(), 2);
    // Each call builds new record objects, so the pointers from two calls differ.
    EXPECT_NE(jobs.GetJobsAsCollection().at(0), listed.at(0)); // new records at every call

    // An empty string and unclosed markup both leave no root, and listing then raises error 91
    // labelled GetJobsAsCollection.
    for (const QString &text : {QString(), QStringLiteral("<Jobs>")}) {
        jobs.SetJobsXML(text);
        const Com::ComError error = errorOf([&] { jobs.GetJobsAsCollection(); });
        EXPECT_EQ(error.number(), 91);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSyncJobs.GetJobsAsCollection() ")));
    }
    cSyncCatalogs catalogs;
    catalogs.SetCatalogsXML(QString());
    EXPECT_TRUE(errorOf([&] { catalogs.GetCatalogsAsCollection(); })
                    .source()
                    .endsWith(QStringLiteral(" cSyncCatalogs.GetCatalogsAsCollection() ")));
    cSyncOrganizations organizations;
    organizations.SetOrganizationsXML(QStringLiteral("<Organizations/>"));
    // An empty root lists nothing without error, while text that is not markup fails like a
    // missing root.
    EXPECT_TRUE(organizations.GetOrganizationsAsCollection().isEmpty());
    organizations.SetOrganizationsXML(QStringLiteral("not xml"));
    EXPECT_TRUE(errorOf([&] { organizations.GetOrganizationsAsCollection(); })
                    .source()
                    .endsWith(QStringLiteral(" cSyncOrganizations.GetOrganizationsAsCollection() ")));
}

TEST(SyncRecords, EntryFieldsReadAsTheServerWroteThem)
{
    struct Case {
        QString fields;
        QString date;
        QString time;
        QString description;
    };
    // Date and time are handed back as texts.
    const QString update = QStringLiteral("<LastUpdate><DateValue>%1</DateValue><TimeValue>%2</TimeValue></LastUpdate>");
    // In the first case, an empty date and a blank time both read as "0", and of A (Default 0) and
    // B (Default 1) the description is B. In the second, the texts are kept with their spaces, and
    // with no default the first language, A, is taken. In the third, with two defaults the first
    // one, A, wins.
    const QList<Case> cases = {
        {update.arg(QString(), QStringLiteral("  ")) + languages(language(QStringLiteral("0"), QStringLiteral("A")) + language(QStringLiteral("1"), QStringLiteral("B"))),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("B")},
        {update.arg(QStringLiteral(" 5 "), QStringLiteral("25")) + languages(language(QStringLiteral("0"), QStringLiteral("A")) + language(QStringLiteral("0"), QStringLiteral("B"))),
         QStringLiteral(" 5 "), QStringLiteral("25"), QStringLiteral("A")},
        {update.arg(QStringLiteral("46000"), QStringLiteral("5")) + languages(language(QStringLiteral("1"), QStringLiteral("A")) + language(QStringLiteral("1"), QStringLiteral("B"))),
         QStringLiteral("46000"), QStringLiteral("5"), QStringLiteral("A")},
    };
    for (const Case &c : cases) {
        const auto job = jobOver(c.fields);
        EXPECT_EQ(job->GetLastUpdate(), c.date) << c.fields.toStdString();
        EXPECT_EQ(job->GetLastUpdateTime(), c.time);
        EXPECT_EQ(job->GetDefaultDescription(), c.description);
    }

    // Spaces around a job id are ignored when it is read as a number.
    EXPECT_EQ(jobOver(QStringLiteral("<JobId> 42 </JobId>"))->GetJobId(), 42);
    struct Failure {
        QString fields;
        std::function<void(const cSyncJob &)> call;
        qint32 number;
        QString label;
    };
    // An empty id fails with 13, and one past the largest qint32 fails with 6. An empty
    // LastUpdate, an empty Definition and an empty language list each fail with 91.
    const QList<Failure> failures = {
        {QStringLiteral("<JobId></JobId>"), [](const cSyncJob &j) { j.GetJobId(); }, 13, QStringLiteral(" cSyncJob.GetJobId() ")},
        {QStringLiteral("<JobId>2147483648</JobId>"), [](const cSyncJob &j) { j.GetJobId(); }, 6, QStringLiteral(" cSyncJob.GetJobId() ")},
        {QStringLiteral("<LastUpdate/>"), [](const cSyncJob &j) { j.GetLastUpdate(); }, 91, QStringLiteral(" cSyncJob.GetLastUpdate() ")},
        {QStringLiteral("<Definition/>"), [](const cSyncJob &j) { j.GetDefinition(); }, 91, QStringLiteral(" cSyncJob.GetDefinition() ")},
        {languages(QString()), [](const cSyncJob &j) { j.GetDefaultDescription(); }, 91, QStringLiteral(" cSyncJob.GetDefaultDescription() ")},
    };
    for (const Failure &f : failures) {
        const auto job = jobOver(f.fields);
        const Com::ComError error = errorOf([&] { f.call(*job); });
        EXPECT_EQ(error.number(), f.number) << f.fields.toStdString();
        EXPECT_TRUE(error.source().endsWith(f.label)) << error.source().toStdString();
    }
}

TEST(SyncRecords, DefinitionIsTheMarkupOfThePublishedDocument)
{
    // The CDATA is split around ]]> because one section cannot contain it. GetDefinition must give
    // markup that parses back to the joined text.
    const auto job = jobOver(QStringLiteral("<Definition><Job><Name><![CDATA[a ]]]]><![CDATA[> b]]></Name></Job></Definition>"));
    Xml::Document again;
    ASSERT_TRUE(again.loadXML(job->GetDefinition()));
    EXPECT_EQ(again.documentElement().selectSingleNode(QStringLiteral("Name")).text(), QStringLiteral("a ]]> b"));
}

TEST(SyncRecords, CatalogEntriesAreCompletedOnceInTheListsDocument)
{
    cSyncCatalogs list;
    list.SetCatalogsXML(QStringLiteral("<Catalogs><Catalog><CatId>3</CatId></Catalog></Catalogs>"));
    // Two listings of the same list give two records over the same entry.
    const auto first = list.GetCatalogsAsCollection().at(0);
    const auto second = list.GetCatalogsAsCollection().at(0);
    // Listing adds an empty UsrProperties and Organizations to the catalog entry inside the list's
    // own document. A second listing adds nothing more, so both records see the same Organizations
    // element.
    const Xml::Node organizations = first->GetOrganizations();
    ASSERT_TRUE(organizations);
    EXPECT_EQ(organizations.parentNode().xml(),
              QStringLiteral("<Catalog><CatId>3</CatId><UsrProperties/><Organizations/></Catalog>"));
    EXPECT_EQ(second->GetOrganizations(), organizations); // the second listing added nothing
    // The added UsrProperties is empty, so the user's id reads as the missing-node text.
    EXPECT_EQ(first->GetUserProperties()->GetUsrId(), QStringLiteral("Error. UsrId Node not defined"));
    EXPECT_EQ(first->GetCatalogId(), 3);

    // Binding nothing fails, leaves no entry and a new, unbound user; the organizations stay.
    const Com::ComError error = errorOf([&] { first->SetCatalogXML(Xml::Node()); });
    // Error 91 is labelled SetCatalogXML. The record keeps its organizations, but its catalog id
    // now fails too.
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSyncCatalog.SetCatalogXML() ")));
    EXPECT_EQ(first->GetOrganizations(), organizations);
    EXPECT_FALSE(first->GetUserProperties()->GetUserXML());
    EXPECT_EQ(errorOf([&] { first->GetCatalogId(); }).number(), 91);

    // Jobs are never completed.
    const auto job = jobOver(QStringLiteral("<JobId>1</JobId>"));
    // A job entry gets no UsrProperties added, yet its user record exists and reports the id as
    // missing. An unbound job gives a null user, and an unbound catalog gives null organizations.
    EXPECT_EQ(job->GetUserProperties()->GetUsrId(), QStringLiteral("Error. UsrId Node not defined"));
    EXPECT_FALSE(cSyncJob().GetUserProperties());
    EXPECT_FALSE(cSyncCatalog().GetOrganizations());
}

TEST(SyncRecords, UserFieldsAnswerTextsForMissingElements)
{
    struct Case {
        QString last;
        QString first;
        QString complete;
    };
    // GetCompleteUserName joins the last name and the first name with a comma and leaves the comma
    // out when either side is empty. Spaces are kept, "L," with no first name stays "L,", and a
    // first name that is only a comma with no last name gives an empty text.
    const QList<Case> cases = {
        {QStringLiteral("L"), QStringLiteral("F"), QStringLiteral("L,F")},
        {QString(), QStringLiteral("F"), QStringLiteral("F")},
        {QStringLiteral("L"), QString(), QStringLiteral("L")},
        {QString(), QString(), QString()},
        {QStringLiteral("L,"), QString(), QStringLiteral("L,")},
        {QString(), QStringLiteral(","), QString()},
        {QStringLiteral(" L "), QStringLiteral("F"), QStringLiteral(" L ,F")},
    };
    for (const Case &c : cases) {
        const auto user = userOver(QStringLiteral("<U><LastName><![CDATA[%1]]></LastName><FirstName><![CDATA[%2]]></FirstName></U>")
                                       .arg(c.last, c.first));
        EXPECT_EQ(user->GetCompleteUserName(), c.complete) << c.last.toStdString() << "|" << c.first.toStdString();
    }
    // An unbound user joins the two missing-node texts with the same comma.
    EXPECT_EQ(cSyncUser().GetCompleteUserName(),
              QStringLiteral("Error. LastName Node not defined,Error. FirstName Node not defined"));

    const auto user = userOver(QStringLiteral("<UsrProperties><UsrId>u1</UsrId></UsrProperties>"));
    EXPECT_EQ(user->GetUsrId(), QStringLiteral("u1"));
    EXPECT_EQ(user->GetGender(), QStringLiteral("Error. Gender Node not defined"));
    EXPECT_EQ(user->GetEMail(), QStringLiteral("Error. EMail Node not defined"));
    // The record holds the element itself.
    Xml::Node element = user->GetUserXML();
    // Changing UsrId through the returned element is seen by the next GetUsrId.
    element.selectSingleNode(QStringLiteral("UsrId")).setText(QStringLiteral("u2"));
    EXPECT_EQ(user->GetUsrId(), QStringLiteral("u2"));

    cSyncOrganizations list;
    // Two Organization entries are listed and the lower-case one is skipped. An empty OrgId reads
    // as an empty text, while a missing one gives the missing-node text.
    list.SetOrganizationsXML(QStringLiteral("<Organizations><Organization><OrgId></OrgId><UOId>10</UOId></Organization>"
                                            "<organization/><Organization><OrgDescription>Süd</OrgDescription></Organization>"
                                            "</Organizations>"));
    const auto organizations = list.GetOrganizationsAsCollection();
    ASSERT_EQ(organizations.size(), 2);
    EXPECT_EQ(organizations.at(0)->GetOrgId(), QString());
    EXPECT_EQ(organizations.at(0)->GetUoId(), QStringLiteral("10"));
    EXPECT_EQ(organizations.at(0)->GetDescription(), QStringLiteral("Error. OrgDescription Node not defined"));
    EXPECT_EQ(organizations.at(1)->GetOrgId(), QStringLiteral("Error. OrgId Node not defined"));
    EXPECT_EQ(organizations.at(1)->GetDescription(), QStringLiteral("Süd"));
}
