#include "model/cCatalogOrganizations.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

QString profileXml(const QString &id, const QString &mark = {})
{
    return u"<Profile><PrfId><![CDATA[%1]]></PrfId><Documentation/><MenuItems>%2</MenuItems>"
           "</Profile>"_s.arg(id, mark);
}

std::shared_ptr<cProfile> wrapProfile(const QString &xml)
{
    auto profile = std::make_shared<cProfile>();
    profile->SetProfileXML(parse(xml));
    return profile;
}

QStringList ids(const cProfiles &profiles)
{
    QStringList found;
    for (const auto &profile : profiles.GetProfilesAsCollection())
        found.append(profile->GetProfileId() + profile->GetXMLNode().selectSingleNode(u"MenuItems"_s).text());
    return found;
}

QString organizationXml(const QString &orgId, const QString &uoId, const QString &description = {})
{
    return u"<Organization><OrgId>%1</OrgId><UOId>%2</UOId><OrgDescription>%3</OrgDescription>"
           "<Profiles/></Organization>"_s.arg(orgId, uoId, description);
}

std::shared_ptr<cCatalogOrganization> wrapOrganization(const QString &xml)
{
    auto organization = std::make_shared<cCatalogOrganization>();
    organization->SetOrganizationXML(parse(xml));
    return organization;
}

QStringList descriptions(const cCatalogOrganizations &organizations)
{
    QStringList found;
    for (const auto &organization : organizations.GetOrganizationAsCollection())
        found.append(organization->GetDescription());
    return found;
}

} // namespace

TEST(Profiles, ExistProfileAloneIgnoresCaseAndSpaces)
{
    cProfiles profiles;
    profiles.SetProfilesXML(parse(u"<Profiles>"_s + profileXml(u"Sales"_s) + u"</Profiles>"_s));
    const struct {
        QString id;
        bool exists;
        bool got;
    } cases[] = {
        {u"Sales"_s, true, true},    {u" sales "_s, true, false}, {u"SALES"_s, true, false},
        {u"\tSales"_s, false, false}, {u"Stock"_s, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(profiles.ExistProfile(c.id), c.exists) << qPrintable(c.id);
        EXPECT_EQ(profiles.GetProfile(c.id) != nullptr, c.got) << qPrintable(c.id);
    }

    // A profile without PrfId fails the check unless a match comes first.
    cProfiles broken;
    broken.SetProfilesXML(parse(u"<Profiles>"_s + profileXml(u"A"_s) + u"<Profile/>"_s
                                + profileXml(u"B"_s) + u"</Profiles>"_s));
    EXPECT_TRUE(broken.ExistProfile(u"a"_s));
    const Com::ComError error = errorOf([&] { broken.ExistProfile(u"B"_s); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cProfiles.ExistProfile() "_s));
    EXPECT_EQ(broken.GetProfile(u"B"_s)->GetProfileId(), u"B"_s);
}

TEST(Profiles, DuplicatesModifyAndCopies)
{
    const Xml::Node list = parse(u"<Profiles><!--c-->text"_s + profileXml(u"A"_s) + u"</Profiles>"_s);
    cProfiles profiles;
    profiles.SetProfilesXML(list);
    const auto given = wrapProfile(profileXml(u"B"_s, u"1"_s));
    EXPECT_TRUE(profiles.AddProfile(given));
    EXPECT_TRUE(profiles.AddProfile(wrapProfile(profileXml(u"B"_s, u"2"_s))));
    given->SetProfileId(u"changed"_s);
    EXPECT_EQ(ids(profiles), (QStringList{u"A"_s, u"B1"_s, u"B2"_s}));
    EXPECT_EQ(profiles.GetProfile(u"B"_s)->GetXMLNode(), list.childNodes().item(3));

    // Modify through the stored item itself: one item, last; the wrapper is then detached.
    const auto stored = profiles.GetProfile(u"A"_s);
    EXPECT_TRUE(profiles.ModifyProfile(stored));
    EXPECT_EQ(ids(profiles), (QStringList{u"B1"_s, u"B2"_s, u"A"_s}));
    stored->SetProfileId(u"renamed"_s);
    EXPECT_TRUE(profiles.ExistProfile(u"A"_s));
    EXPECT_TRUE(profiles.ModifyProfile(wrapProfile(profileXml(u"C"_s))));
    EXPECT_TRUE(profiles.DeleteProfile(u"B"_s));
    EXPECT_TRUE(profiles.DeleteProfile(u"none"_s));
    EXPECT_EQ(ids(profiles), (QStringList{u"B2"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(list.firstChild().nodeType(), Xml::NodeType::Comment);

    // A rename through a live wrapper shows at once.
    profiles.GetProfile(u"C"_s)->SetProfileId(u"D"_s);
    EXPECT_EQ(profiles.GetProfile(u"C"_s), nullptr);
    EXPECT_NE(profiles.GetProfile(u"D"_s), nullptr);

    const QString before = list.xml();
    EXPECT_EQ(errorOf([&] { profiles.AddProfile(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { profiles.ModifyProfile(std::make_shared<cProfile>()); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(list.xml(), before);

    cProfiles unbound;
    EXPECT_EQ(errorOf([&] { unbound.GetProfilesAsCollection(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { unbound.ExistProfile(u"A"_s); }).number(), Com::ErrObjectNotSet);
}

TEST(Organizations, PairKeys)
{
    const struct {
        QString orgId;
        QString uoId;
        QString found; // the description of the organization found, "" for none
    } cases[] = {
        {u"7"_s, u"1"_s, u"first"_s},  {u"7"_s, u"2"_s, u"second"_s}, {u"7 "_s, u"1"_s, u""_s},
        {u"7"_s, u"3"_s, u""_s},       {u"8"_s, u"1"_s, u""_s},       {u"7' or '1'='1"_s, u"1"_s, u""_s},
    };
    for (const auto &c : cases) {
        const Xml::Node list = parse(u"<Organizations>"_s + organizationXml(u"7"_s, u"1"_s, u"first"_s)
                                     + organizationXml(u"7"_s, u"2"_s, u"second"_s) + u"</Organizations>"_s);
        cCatalogOrganizations organizations;
        organizations.SetOrganizationsXML(list);
        EXPECT_EQ(organizations.ExistOrganization(c.orgId, c.uoId), !c.found.isEmpty());
        const auto got = organizations.GetOrganization(c.orgId, c.uoId);
        EXPECT_EQ(got ? got->GetDescription() : QString(u""_s), c.found);
        EXPECT_TRUE(organizations.DeleteOrganization(c.orgId, c.uoId));
        QStringList remaining{u"first"_s, u"second"_s};
        remaining.removeOne(c.found);
        EXPECT_EQ(descriptions(organizations), remaining) << qPrintable(c.orgId + u'/' + c.uoId);
    }
}

TEST(Organizations, LiveItemsCopiesAndEmptyLists)
{
    cCatalogOrganizations organizations;
    EXPECT_TRUE(organizations.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { organizations.GetOrganizationAsCollection(); }).number(), Com::ErrObjectNotSet);
    organizations.MakeOrganizationsXML();
    const Xml::Node list = organizations.GetXMLNode();
    EXPECT_EQ(list.xml(), u"<Organizations/>"_s);
    EXPECT_TRUE(list.parentNode().isNull());
    EXPECT_TRUE(organizations.GetOrganizationAsCollection().isEmpty());

    const auto given = wrapOrganization(organizationXml(u"7"_s, u"1"_s, u"a"_s));
    EXPECT_TRUE(organizations.AddOrganization(given));
    EXPECT_TRUE(organizations.AddOrganization(wrapOrganization(organizationXml(u"8"_s, u"1"_s, u"b"_s))));
    given->SetDescription(u"changed"_s);
    EXPECT_EQ(descriptions(organizations), (QStringList{u"a"_s, u"b"_s}));

    // The live item takes a profile through its own profiles collection.
    auto profile = std::make_shared<cProfile>();
    profile->SetProfileXML(parse(profileXml(u"Sales"_s)));
    organizations.GetOrganization(u"7"_s, u"1"_s)->GetProfiles()->AddProfile(profile);
    const auto stored = organizations.GetOrganization(u"7"_s, u"1"_s);
    EXPECT_EQ(stored->GetProfilesAsCollection().size(), 1);
    const Xml::Node first = stored->GetProfilesAsXML(true);
    const Xml::Node second = stored->GetProfilesAsXML(true);
    EXPECT_NE(first, second);
    Xml::Node(first).appendChild(parse(profileXml(u"X"_s)));
    EXPECT_EQ(stored->GetProfilesAsXML().childNodes().length(), 1);
    EXPECT_EQ(stored->GetProfilesAsXML(), stored->GetXMLNode().selectSingleNode(u"Profiles"_s));
    const auto profiles = stored->GetProfiles();
    EXPECT_EQ(stored->GetProfiles(), profiles);
    stored->SetOrganizationXML(parse(organizationXml(u"9"_s, u"9"_s)));
    EXPECT_NE(stored->GetProfiles(), profiles);
    EXPECT_TRUE(profiles->ExistProfile(u"sales"_s));

    const auto modified = wrapOrganization(organizationXml(u"7"_s, u"1"_s, u"new"_s));
    EXPECT_TRUE(organizations.ModifyOrganization(modified));
    EXPECT_EQ(descriptions(organizations), (QStringList{u"b"_s, u"new"_s}));

    // Delete all takes every child node, whatever its kind.
    Xml::Node(list).appendChild(Xml::Document().createComment(u"c"_s));
    Xml::Node(list).appendChild(Xml::Document().createTextNode(u"  "_s));
    organizations.DeleteAllOrganizations();
    EXPECT_FALSE(list.hasChildNodes());
}

TEST(Organization, FieldsAndErrorTrails)
{
    cCatalogOrganization organization;
    EXPECT_EQ(organization.GetProfiles(), nullptr);
    EXPECT_EQ(errorOf([&] { organization.GetProfilesAsCollection(); }).number(), Com::ErrObjectNotSet);
    const Xml::Node element = parse(u"<Organization><OrgId>t</OrgId><UOId/><OrgDescription/></Organization>"_s);
    organization.SetOrganizationXML(element);
    organization.SetOrgId(u"7"_s);
    organization.SetUoId(u"1"_s);
    organization.SetUoId(u" 2 "_s);
    organization.SetDescription(u"d"_s);
    EXPECT_EQ(element.xml(), u"<Organization><OrgId>7</OrgId><UOId><![CDATA[ 2 ]]></UOId>"
                             "<OrgDescription><![CDATA[d]]></OrgDescription></Organization>"_s);
    EXPECT_EQ(organization.GetUoId(), u" 2 "_s);
    EXPECT_TRUE(organization.GetProfilesAsXML().isNull());
    EXPECT_EQ(errorOf([&] { organization.GetProfilesAsXML(true); }).number(), Com::ErrObjectNotSet);
    const Com::ComError noProfiles = errorOf([&] { organization.GetProfilesAsCollection(); });
    EXPECT_TRUE(noProfiles.source().endsWith(
        u" cProfiles.GetProfilesAsCollection()  cCatalogOrganization.GetProfilesAsCollection() "_s));

    const Com::ComError error = errorOf([&] { organization.SetOrganizationXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(
        u" cCatalogOrganization.MakeCollections()  cCatalogOrganization.SetOrganizationXML() "_s));
    EXPECT_NE(organization.GetProfiles(), nullptr);
    EXPECT_TRUE(organization.GetXMLNode().isNull());

    cCatalogOrganizations organizations;
    organizations.SetOrganizationsXML(parse(u"<Organizations/>"_s));
    const auto noUoId = wrapOrganization(u"<Organization><OrgId>1</OrgId><Profiles/></Organization>"_s);
    const Com::ComError modify = errorOf([&] { organizations.ModifyOrganization(noUoId); });
    EXPECT_TRUE(modify.source().endsWith(
        u" cCatalogOrganization.GetUoId()  cCatalogOrganizations.ModifyOrganization() "_s));
    EXPECT_FALSE(organizations.GetXMLNode().hasChildNodes());
}
