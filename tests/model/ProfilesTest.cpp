/*
 * Exercises the profile and organization collections that sit on top of an XML list element. It
 * checks how lookups match their keys, that adding or modifying stores a copy of the given item's
 * element, and that items returned by a lookup stay bound to the live list. It also checks which
 * misuse raises ErrObjectNotSet and what source trail that error carries. The helpers build item
 * elements as text, wrap each one in a new item, and read the stored list back as strings, so a
 * whole ordering can be compared in one assertion. Each test builds its own collections, so tests
 * share no state.
 */
#include "model/cCatalogOrganizations.h"
#include "model/cProfiles.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;

namespace {

// The id is wrapped in CDATA, so spaces and case reach the stored text unchanged. The mark fills
// MenuItems so that two profiles with the same id can still be told apart in ids().
QString profileXml(const QString &id, const QString &mark = {})
{
    return QStringLiteral("<Profile><PrfId><![CDATA[%1]]></PrfId><Documentation/><MenuItems>%2</MenuItems>"
           "</Profile>").arg(id, mark);
}

// Returns an item bound to the root of its own freshly parsed document, which is the form that
// AddProfile and ModifyProfile take.
std::shared_ptr<cProfile> wrapProfile(const QString &xml)
{
    auto profile = std::make_shared<cProfile>();
    profile->SetProfileXML(parse(xml));
    return profile;
}

// Each entry is the id followed by the MenuItems text, in stored order: id "B" with mark "1" gives
// "B1". This makes both duplicates and moves visible.
QStringList ids(const cProfiles &profiles)
{
    QStringList found;
    for (const auto &profile : profiles.GetProfilesAsCollection())
        found.append(profile->GetProfileId() + profile->GetXMLNode().selectSingleNode(QStringLiteral("MenuItems")).text());
    return found;
}

// OrgId and UOId go in as plain text. The empty Profiles element gives each item a profiles list
// for its collection to bind to.
QString organizationXml(const QString &orgId, const QString &uoId, const QString &description = {})
{
    return QStringLiteral("<Organization><OrgId>%1</OrgId><UOId>%2</UOId><OrgDescription>%3</OrgDescription>"
           "<Profiles/></Organization>").arg(orgId, uoId, description);
}

std::shared_ptr<cCatalogOrganization> wrapOrganization(const QString &xml)
{
    auto organization = std::make_shared<cCatalogOrganization>();
    organization->SetOrganizationXML(parse(xml));
    return organization;
}

// The keys repeat across cases, so the description serves as each stored organization's identity.
QStringList descriptions(const cCatalogOrganizations &organizations)
{
    QStringList found;
    for (const auto &organization : organizations.GetOrganizationAsCollection())
        found.append(organization->GetDescription());
    return found;
}

} // namespace

// ExistProfile matches ignoring case and surrounding spaces, but a tab still defeats it.
// GetProfile finds only an exact id.
TEST(Profiles, ExistProfileAloneIgnoresCaseAndSpaces)
{
    cProfiles profiles;
    profiles.SetProfilesXML(parse(QStringLiteral("<Profiles>") + profileXml(QStringLiteral("Sales")) + QStringLiteral("</Profiles>")));
    // exists is what ExistProfile should return, and got is whether GetProfile should return an
    // item.
    const struct {
        QString id;
        bool exists;
        bool got;
    } cases[] = {
        {QStringLiteral("Sales"), true, true},    {QStringLiteral(" sales "), true, false}, {QStringLiteral("SALES"), true, false},
        {QStringLiteral("\tSales"), false, false}, {QStringLiteral("Stock"), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(profiles.ExistProfile(c.id), c.exists) << qPrintable(c.id);
        EXPECT_EQ(profiles.GetProfile(c.id) != nullptr, c.got) << qPrintable(c.id);
    }

    // A profile without PrfId fails the check unless a match comes first.
    cProfiles broken;
    // The middle Profile has no PrfId, so a scan reaches it only when looking for something past
    // "A".
    broken.SetProfilesXML(parse(QStringLiteral("<Profiles>") + profileXml(QStringLiteral("A")) + QStringLiteral("<Profile/>")
                                + profileXml(QStringLiteral("B")) + QStringLiteral("</Profiles>")));
    // "a" matches A before the scan reaches the broken sibling, so no error is raised.
    EXPECT_TRUE(broken.ExistProfile(QStringLiteral("a")));
    // Looking for B has to pass the broken element, and that raises.
    const Com::ComError error = errorOf([&] { broken.ExistProfile(QStringLiteral("B")); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cProfiles.ExistProfile() ")));
    // GetProfile skips past the broken sibling without raising.
    EXPECT_EQ(broken.GetProfile(QStringLiteral("B"))->GetProfileId(), QStringLiteral("B"));
}

TEST(Profiles, DuplicatesModifyAndCopies)
{
    // The leading comment and text node are not profiles. They must survive every later change,
    // which puts A at child index 2.
    const Xml::Node list = parse(QStringLiteral("<Profiles><!--c-->text") + profileXml(QStringLiteral("A")) + QStringLiteral("</Profiles>"));
    cProfiles profiles;
    profiles.SetProfilesXML(list);
    const auto given = wrapProfile(profileXml(QStringLiteral("B"), QStringLiteral("1")));
    EXPECT_TRUE(profiles.AddProfile(given));
    // A second B is accepted; duplicate ids are kept in the order they were added.
    EXPECT_TRUE(profiles.AddProfile(wrapProfile(profileXml(QStringLiteral("B"), QStringLiteral("2")))));
    // Renaming the given wrapper after the add leaves the stored copy as "B", which the next
    // assertion shows.
    given->SetProfileId(QStringLiteral("changed"));
    EXPECT_EQ(ids(profiles), (QStringList{QStringLiteral("A"), QStringLiteral("B1"), QStringLiteral("B2")}));
    // GetProfile returns the first B, whose element sits after the comment (0), the text (1) and A
    // (2), so at item(3).
    EXPECT_EQ(profiles.GetProfile(QStringLiteral("B"))->GetXMLNode(), list.childNodes().item(3));

    // Modify through the stored item itself: one item, last; the wrapper is then detached.
    const auto stored = profiles.GetProfile(QStringLiteral("A"));
    // Modifying with the stored item itself leaves one A, moved to the end.
    EXPECT_TRUE(profiles.ModifyProfile(stored));
    EXPECT_EQ(ids(profiles), (QStringList{QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("A")}));
    stored->SetProfileId(QStringLiteral("renamed"));
    // The wrapper no longer points into the list, so the rename above changed nothing stored.
    EXPECT_TRUE(profiles.ExistProfile(QStringLiteral("A")));
    // Modify with an id that is absent adds the item.
    EXPECT_TRUE(profiles.ModifyProfile(wrapProfile(profileXml(QStringLiteral("C")))));
    // Only the first B (B1) is removed, and deleting an absent id still reports true.
    EXPECT_TRUE(profiles.DeleteProfile(QStringLiteral("B")));
    EXPECT_TRUE(profiles.DeleteProfile(QStringLiteral("none")));
    EXPECT_EQ(ids(profiles), (QStringList{QStringLiteral("B2"), QStringLiteral("A"), QStringLiteral("C")}));
    // The leading comment is still first after all the removals and appends.
    EXPECT_EQ(list.firstChild().nodeType(), Xml::NodeType::Comment);

    // A rename through a live wrapper shows at once.
    profiles.GetProfile(QStringLiteral("C"))->SetProfileId(QStringLiteral("D"));
    // The wrapper from GetProfile writes straight into the list, so the old id no longer resolves.
    EXPECT_EQ(profiles.GetProfile(QStringLiteral("C")), nullptr);
    EXPECT_NE(profiles.GetProfile(QStringLiteral("D")), nullptr);

    const QString before = list.xml();
    EXPECT_EQ(errorOf([&] { profiles.AddProfile(nullptr); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { profiles.ModifyProfile(std::make_shared<cProfile>()); }).number(),
              Com::ErrObjectNotSet);
    // Both failed calls leave the serialized list exactly as it was.
    EXPECT_EQ(list.xml(), before);

    // Without SetProfilesXML, both listing and lookup raise.
    cProfiles unbound;
    EXPECT_EQ(errorOf([&] { unbound.GetProfilesAsCollection(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { unbound.ExistProfile(QStringLiteral("A")); }).number(), Com::ErrObjectNotSet);
}

// Organizations match on the OrgId and UOId pair exactly. "7 " finds nothing, and a key holding
// quotes matches no item.
TEST(Organizations, PairKeys)
{
    const struct {
        QString orgId;
        QString uoId;
        QString found; // the description of the organization found, "" for none
    } cases[] = {
        {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("first")},  {QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("second")}, {QStringLiteral("7 "), QStringLiteral("1"), QStringLiteral("")},
        {QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("")},       {QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("")},       {QStringLiteral("7' or '1'='1"), QStringLiteral("1"), QStringLiteral("")},
    };
    for (const auto &c : cases) {
        // The list is rebuilt for every case because the delete below mutates it.
        const Xml::Node list = parse(QStringLiteral("<Organizations>") + organizationXml(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("first"))
                                     + organizationXml(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("second")) + QStringLiteral("</Organizations>"));
        cCatalogOrganizations organizations;
        organizations.SetOrganizationsXML(list);
        EXPECT_EQ(organizations.ExistOrganization(c.orgId, c.uoId), !c.found.isEmpty());
        const auto got = organizations.GetOrganization(c.orgId, c.uoId);
        EXPECT_EQ(got ? got->GetDescription() : QString(QStringLiteral("")), c.found);
        // Delete reports true whether or not an item matched.
        EXPECT_TRUE(organizations.DeleteOrganization(c.orgId, c.uoId));
        QStringList remaining{QStringLiteral("first"), QStringLiteral("second")};
        // When nothing matched, found is "", removeOne removes nothing, and both descriptions
        // remain.
        remaining.removeOne(c.found);
        EXPECT_EQ(descriptions(organizations), remaining) << qPrintable(c.orgId + u'/' + c.uoId);
    }
}

TEST(Organizations, LiveItemsCopiesAndEmptyLists)
{
    cCatalogOrganizations organizations;
    // Before MakeOrganizationsXML, the collection holds a null node and listing raises.
    EXPECT_TRUE(organizations.GetXMLNode().isNull());
    EXPECT_EQ(errorOf([&] { organizations.GetOrganizationAsCollection(); }).number(), Com::ErrObjectNotSet);
    organizations.MakeOrganizationsXML();
    const Xml::Node list = organizations.GetXMLNode();
    EXPECT_EQ(list.xml(), QStringLiteral("<Organizations/>"));
    // The made element has no parent; it is detached from any tree.
    EXPECT_TRUE(list.parentNode().isNull());
    EXPECT_TRUE(organizations.GetOrganizationAsCollection().isEmpty());

    const auto given = wrapOrganization(organizationXml(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("a")));
    EXPECT_TRUE(organizations.AddOrganization(given));
    EXPECT_TRUE(organizations.AddOrganization(wrapOrganization(organizationXml(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("b")))));
    // The stored item is a copy, so this rename still leaves "a" in the list.
    given->SetDescription(QStringLiteral("changed"));
    EXPECT_EQ(descriptions(organizations), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // The live item takes a profile through its own profiles collection.
    auto profile = std::make_shared<cProfile>();
    profile->SetProfileXML(parse(profileXml(QStringLiteral("Sales"))));
    // The live item's own collection writes the profile into the stored Organization element.
    organizations.GetOrganization(QStringLiteral("7"), QStringLiteral("1"))->GetProfiles()->AddProfile(profile);
    const auto stored = organizations.GetOrganization(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(stored->GetProfilesAsCollection().size(), 1);
    const Xml::Node first = stored->GetProfilesAsXML(true);
    const Xml::Node second = stored->GetProfilesAsXML(true);
    // Passing true returns a new copy on each call, so two calls give different nodes.
    EXPECT_NE(first, second);
    Xml::Node(first).appendChild(parse(profileXml(QStringLiteral("X"))));
    // Appending to a copy leaves the stored Profiles element with its single child.
    EXPECT_EQ(stored->GetProfilesAsXML().childNodes().length(), 1);
    EXPECT_EQ(stored->GetProfilesAsXML(), stored->GetXMLNode().selectSingleNode(QStringLiteral("Profiles")));
    const auto profiles = stored->GetProfiles();
    // GetProfiles returns the same collection until SetOrganizationXML rebinds the item and
    // creates a new one.
    EXPECT_EQ(stored->GetProfiles(), profiles);
    stored->SetOrganizationXML(parse(organizationXml(QStringLiteral("9"), QStringLiteral("9"))));
    EXPECT_NE(stored->GetProfiles(), profiles);
    // The old collection still reads its old element and still finds "Sales", ignoring case.
    EXPECT_TRUE(profiles->ExistProfile(QStringLiteral("sales")));

    const auto modified = wrapOrganization(organizationXml(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("new")));
    // The 7/1 item is replaced, and its replacement goes to the end, after "b".
    EXPECT_TRUE(organizations.ModifyOrganization(modified));
    EXPECT_EQ(descriptions(organizations), (QStringList{QStringLiteral("b"), QStringLiteral("new")}));

    // Delete all takes every child node, whatever its kind.
    Xml::Node(list).appendChild(Xml::Document().createComment(QStringLiteral("c")));
    Xml::Node(list).appendChild(Xml::Document().createTextNode(QStringLiteral("  ")));
    // Deleting all leaves no children at all: the comment and whitespace nodes go too.
    organizations.DeleteAllOrganizations();
    EXPECT_FALSE(list.hasChildNodes());
}

TEST(Organization, FieldsAndErrorTrails)
{
    cCatalogOrganization organization;
    // An unbound item has no profiles collection, and listing through it raises.
    EXPECT_EQ(organization.GetProfiles(), nullptr);
    EXPECT_EQ(errorOf([&] { organization.GetProfilesAsCollection(); }).number(), Com::ErrObjectNotSet);
    const Xml::Node element = parse(QStringLiteral("<Organization><OrgId>t</OrgId><UOId/><OrgDescription/></Organization>"));
    organization.SetOrganizationXML(element);
    organization.SetOrgId(QStringLiteral("7"));
    organization.SetUoId(QStringLiteral("1"));
    // The second SetUoId replaces the first, and its spaces are kept.
    organization.SetUoId(QStringLiteral(" 2 "));
    organization.SetDescription(QStringLiteral("d"));
    // SetOrgId writes plain text, while SetUoId and SetDescription write CDATA.
    EXPECT_EQ(element.xml(), QStringLiteral("<Organization><OrgId>7</OrgId><UOId><![CDATA[ 2 ]]></UOId>"
                             "<OrgDescription><![CDATA[d]]></OrgDescription></Organization>"));
    EXPECT_EQ(organization.GetUoId(), QStringLiteral(" 2 "));
    // Without a Profiles child, the live request gives a null node, but the copying request
    // raises.
    EXPECT_TRUE(organization.GetProfilesAsXML().isNull());
    EXPECT_EQ(errorOf([&] { organization.GetProfilesAsXML(true); }).number(), Com::ErrObjectNotSet);
    const Com::ComError noProfiles = errorOf([&] { organization.GetProfilesAsCollection(); });
    // Each method name is appended with a space on each side, innermost call first, so adjacent
    // names are separated by two spaces.
    EXPECT_TRUE(noProfiles.source().endsWith(
        QStringLiteral(" cProfiles.GetProfilesAsCollection()  cCatalogOrganization.GetProfilesAsCollection() ")));

    // A null element fails inside MakeCollections. Afterwards the item holds a null node and still
    // returns a profiles collection.
    const Com::ComError error = errorOf([&] { organization.SetOrganizationXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(
        QStringLiteral(" cCatalogOrganization.MakeCollections()  cCatalogOrganization.SetOrganizationXML() ")));
    EXPECT_NE(organization.GetProfiles(), nullptr);
    EXPECT_TRUE(organization.GetXMLNode().isNull());

    cCatalogOrganizations organizations;
    organizations.SetOrganizationsXML(parse(QStringLiteral("<Organizations/>")));
    // The element has no UOId, so ModifyOrganization fails while reading the key and adds nothing.
    const auto noUoId = wrapOrganization(QStringLiteral("<Organization><OrgId>1</OrgId><Profiles/></Organization>"));
    const Com::ComError modify = errorOf([&] { organizations.ModifyOrganization(noUoId); });
    EXPECT_TRUE(modify.source().endsWith(
        QStringLiteral(" cCatalogOrganization.GetUoId()  cCatalogOrganizations.ModifyOrganization() ")));
    EXPECT_FALSE(organizations.GetXMLNode().hasChildNodes());
}
