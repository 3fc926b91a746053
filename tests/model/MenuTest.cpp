/*
 * Tests cMenuItem, cMenuItems and cProfile, which wrap a profile's menu tree. In that tree each
 * MenuItem holds an id, key, type, language descriptions, business-process properties, nested
 * MenuItems and a JobsCatalog. Helpers build item markup, read the Default marks in order, wrap
 * elements and collect keys. The tests check language defaults and their missing rollback,
 * accessors, cached and detached child collections, new ids that stay exact across changes,
 * literal key lookups, in-place modification, tree searches and removal of job references. Errors
 * are checked by number and by the chain of padded method names in their source.
 */
#include "model/cMenuItems.h"
#include "model/cProfile.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

#include <functional>

using namespace Castowe;
using namespace ModelTest;

namespace {

// A menu item with its job references and sub-items given as markup.
QString item(const QString &id, const QString &key, const QString &jobs = {},
             const QString &children = {}, const QString &type = QStringLiteral("MenuItem"))
{
    // ES is marked Default 1 with description "es" plus the key, and EN Default 0 with an empty
    // one; the key is also put in BusinessProcessProperties so a modify can be seen copying it,
    // and the argument order places jobs in %4 and children in %5.
    return QStringLiteral("<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key>"
           "<Type><![CDATA[%3]]></Type><Description><Languages><Language><LanguageId>ES"
           "</LanguageId><Description><![CDATA[es %2]]></Description><Default>1</Default>"
           "</Language><Language><LanguageId>EN</LanguageId><Description/><Default>0</Default>"
           "</Language></Languages></Description><BusinessProcessProperties><P>%2</P>"
           "</BusinessProcessProperties><MenuItems>%5</MenuItems><JobsCatalog>%4</JobsCatalog>"
           "</MenuItem>").arg(id, key, type, jobs, children);
}

// Each reference's path is "/j" plus its id, so the remaining references can be told apart by
// path.
QString job(const QString &id)
{
    return QStringLiteral("<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath>/j%1</JobPath></JobCatalog>").arg(id);
}

// Concatenates Default texts in document order, e.g. "01" means the first language is 0 and the
// second 1.
QString defaults(const Xml::Node &menuItem)
{
    QString marks;
    for (const Xml::Node &mark : menuItem.selectNodes(QStringLiteral("Description/Languages/Language/Default")))
        marks += mark.text();
    return marks;
}

std::shared_ptr<cMenuItem> wrapItem(const Xml::Node &element)
{
    auto menuItem = std::make_shared<cMenuItem>();
    menuItem->SetMenuItemXML(element);
    return menuItem;
}

QStringList keys(const QList<std::shared_ptr<cMenuItem>> &menuItems)
{
    QStringList found;
    for (const auto &menuItem : menuItems)
        found.append(menuItem->GetMenuItemKey());
    return found;
}

} // namespace

TEST(MenuItem, LanguagesAreMatchedExactlyAndMarkedWithoutRollBack)
{
    const Xml::Node element = parse(item(QStringLiteral("1"), QStringLiteral("k")));
    cMenuItem menuItem;
    menuItem.SetMenuItemXML(element);
    const QString original = element.xml();

    // Marking EN does not clear ES, so both read 1.
    menuItem.SetLanguageAsDefault(QStringLiteral("EN"));
    EXPECT_EQ(defaults(element), QStringLiteral("11"));
    // Only after an explicit clear does marking EN leave ES at 0.
    menuItem.ClearDefaultLanguage();
    menuItem.SetLanguageAsDefault(QStringLiteral("EN"));
    EXPECT_EQ(defaults(element), QStringLiteral("01"));
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("Description/Languages/Language/Default")).xml(),
              QStringLiteral("<Default>0</Default>"));
    // An unknown language is ignored without raising, so the marks stay "01".
    menuItem.SetLanguageAsDefault(QStringLiteral("FR"));
    EXPECT_EQ(defaults(element), QStringLiteral("01"));

    EXPECT_EQ(menuItem.GetDescriptionInLanguage(QStringLiteral("ES")), QStringLiteral("es k"));
    // Language ids are matched case-sensitively, and an unknown one yields an empty description.
    EXPECT_EQ(menuItem.GetDescriptionInLanguage(QStringLiteral("es")), QStringLiteral(""));
    menuItem.SetDescriptionInLanguage(QStringLiteral("EN"), QStringLiteral("en"));
    // The second write replaces the first text.
    menuItem.SetDescriptionInLanguage(QStringLiteral("EN"), QStringLiteral("en 2"));
    EXPECT_EQ(menuItem.GetDescriptionInLanguage(QStringLiteral("EN")), QStringLiteral("en 2"));
    const QString changed = element.xml();
    const Com::ComError error = errorOf([&] { menuItem.SetDescriptionInLanguage(QStringLiteral("FR"), QStringLiteral("x")); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cMenuItem.SetDescriptionInLanguage() ")));
    // The failed set raises without touching the XML, and the edits made before it stay; nothing
    // is rolled back.
    EXPECT_EQ(element.xml(), changed);
    EXPECT_NE(changed, original);

    // A language without Default stops ClearDefaultLanguage there; the earlier ones keep "0".
    const Xml::Node broken = parse(
        QStringLiteral("<MenuItem><Description><Languages><Language><LanguageId>A</LanguageId><Default>1"
        "</Default></Language><Language><LanguageId>B</LanguageId></Language><Language>"
        "<LanguageId>C</LanguageId><Default>1</Default></Language></Languages></Description>"
        "</MenuItem>"));
    cMenuItem partial;
    partial.SetMenuItemXML(broken);
    EXPECT_EQ(errorOf([&] { partial.ClearDefaultLanguage(); }).number(), Com::ErrObjectNotSet);
    // A became 0 before the walk stopped at B, so C still holds 1.
    EXPECT_EQ(defaults(broken), QStringLiteral("01"));
    // Both calls fail on a Language element that lacks the child they need: B has no Default, and
    // A has no Description.
    EXPECT_EQ(errorOf([&] { partial.SetLanguageAsDefault(QStringLiteral("B")); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { partial.GetDescriptionInLanguage(QStringLiteral("A")); }).number(),
              Com::ErrObjectNotSet);
}

TEST(MenuItem, IdKeyTypeAndChildren)
{
    // The id " 7 " is read as 7 despite its padding.
    const Xml::Node element = parse(item(QStringLiteral(" 7 "), QStringLiteral(""), {}, item(QStringLiteral("1"), QStringLiteral("c"))));
    const auto menuItem = wrapItem(element);
    EXPECT_EQ(menuItem->GetMenuItemId(), 7);
    menuItem->SetMenuItemId(12);
    // The id is written back as plain text into the first child of the element.
    EXPECT_EQ(element.firstChild().xml(), QStringLiteral("<MenuItemId>12</MenuItemId>"));
    menuItem->SetMenuItemKey(QStringLiteral("a'b"));
    menuItem->SetMenuItemKey(QStringLiteral("a'b2"));
    // A second key write replaces the CDATA section, so Key keeps exactly one child node.
    EXPECT_EQ(element.selectSingleNode(QStringLiteral("Key")).childNodes().length(), 1);
    EXPECT_EQ(menuItem->GetMenuItemKey(), QStringLiteral("a'b2"));
    menuItem->SetType(QStringLiteral("MenuJob"));
    EXPECT_EQ(menuItem->GetType(), QStringLiteral("MenuJob"));
    EXPECT_TRUE(menuItem->HasChildMenus());
    EXPECT_EQ(keys(menuItem->GetMenuItemsAsCollection()), QStringList{QStringLiteral("c")});

    // Non-numeric and empty ids both fail as a type mismatch.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("")}) {
        const auto other = wrapItem(parse(item(bad, QStringLiteral("k"))));
        const Com::ComError error = errorOf([&] { other->GetMenuItemId(); });
        EXPECT_EQ(error.number(), Com::ErrTypeMismatch);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cMenuItem.GetMenuItemId() ")));
    }

    // The collection object stays until the next wrap; copies of MenuItems are detached.
    const auto children = menuItem->GetMenuItems();
    // Repeated calls return the same cached collection object.
    EXPECT_EQ(menuItem->GetMenuItems(), children);
    // With true the result is a detached copy; adding to it leaves the live collection at one
    // item.
    const Xml::Node copy = menuItem->GetMenuItemsAsXML(true);
    EXPECT_TRUE(copy.parentNode().isNull());
    Xml::Node(copy).appendChild(parse(item(QStringLiteral("2"), QStringLiteral("d"))));
    EXPECT_EQ(menuItem->GetMenuItemsAsCollection().size(), 1);
    // Without an argument the live MenuItems child itself is returned.
    EXPECT_EQ(menuItem->GetMenuItemsAsXML(), element.selectSingleNode(QStringLiteral("MenuItems")));
    menuItem->SetMenuItemXML(element);
    // Rewrapping the same element builds a new collection object.
    EXPECT_NE(menuItem->GetMenuItems(), children);

    const auto empty = wrapItem(parse(item(QStringLiteral("1"), QStringLiteral("e"))));
    EXPECT_FALSE(empty->HasChildMenus());
    const auto bare = wrapItem(parse(QStringLiteral("<MenuItem><MenuItemId>1</MenuItemId></MenuItem>")));
    // Without a MenuItems child the plain getter returns null, while the copy, HasChildMenus and
    // the collection all raise.
    EXPECT_TRUE(bare->GetMenuItemsAsXML().isNull());
    EXPECT_EQ(errorOf([&] { bare->GetMenuItemsAsXML(true); }).number(), Com::ErrObjectNotSet);
    const Com::ComError noChildren = errorOf([&] { bare->HasChildMenus(); });
    EXPECT_TRUE(noChildren.source().endsWith(
        QStringLiteral(" cMenuItems.GetMenuItemsAsCollection()  cMenuItem.HasChildMenus() ")));
}

TEST(MenuItem, EmptyObjectAndElementSettersGivenNothing)
{
    cMenuItem menuItem;
    EXPECT_TRUE(menuItem.GetXMLNode().isNull());
    // Before any wrap, the child-item and job collections are both null.
    EXPECT_EQ(menuItem.GetMenuItems(), nullptr);
    EXPECT_EQ(menuItem.oJobs(), nullptr);
    EXPECT_EQ(errorOf([&] { menuItem.GetType(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { menuItem.GetMenuItemsAsCollection(); }).number(), Com::ErrObjectNotSet);

    const Com::ComError error = errorOf([&] { menuItem.SetMenuItemXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    // A null element fails inside MakeCollections, which SetMenuItemXML calls.
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cMenuItem.MakeCollections()  cMenuItem.SetMenuItemXML() ")));

    const Xml::Node element = parse(item(QStringLiteral("1"), QStringLiteral("k")));
    menuItem.SetMenuItemXML(element);
    const QString before = element.xml();
    // A null description raises and leaves the XML unchanged.
    EXPECT_EQ(errorOf([&] { menuItem.SetDescription({}); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(element.xml(), before);

    const Xml::Node description = parse(QStringLiteral("<Description><Languages/></Description>"));
    menuItem.SetDescription(description);
    // The description is replaced, not added: it moves to the end and only one remains.
    EXPECT_EQ(element.lastChild().nodeName(), QStringLiteral("Description"));
    EXPECT_EQ(element.selectNodes(QStringLiteral("Description")).length(), 1);
    Xml::Node(description).appendChild(parse(QStringLiteral("<X/>")));
    // Changing the caller's node afterwards does not reach the item, so a copy was stored.
    EXPECT_EQ(element.lastChild().xml(), QStringLiteral("<Description><Languages/></Description>"));
}

TEST(MenuItems, NewIdsAndNumberLookups)
{
    struct Case {
        QStringList ids;
        qint32 expected;
    };
    // "007" is read as 7, so the new id is 8.
    const Case cases[] = {{{}, 1}, {{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("4")}, 10}, {{QStringLiteral("007")}, 8}};
    for (const Case &c : cases) {
        QString children;
        for (const QString &id : c.ids)
            children += item(id, QStringLiteral("k") + id);
        cMenuItems menuItems;
        menuItems.SetMenuItemsXML(parse(QStringLiteral("<MenuItems>") + children + QStringLiteral("</MenuItems>")));
        EXPECT_EQ(menuItems.GetNewMenuItemId(), c.expected) << qPrintable(c.ids.join(u','));
    }

    const Xml::Node list = parse(QStringLiteral("<MenuItems>") + item(QStringLiteral("2"), QStringLiteral("a")) + item(QStringLiteral("9"), QStringLiteral("b"))
                                 + item(QStringLiteral("4"), QStringLiteral("c")) + item(QStringLiteral("007"), QStringLiteral("d")) + QStringLiteral("</MenuItems>"));
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(list);
    EXPECT_TRUE(menuItems.DeleteMenuItem(9));
    // After removing 9 the largest id is 7 (from "007"), giving 8.
    EXPECT_EQ(menuItems.GetNewMenuItemId(), 8);
    // Ids are compared as text here, so 7 does not find "007".
    EXPECT_EQ(menuItems.GetMenuItem(7), nullptr);
    EXPECT_TRUE(menuItems.DeleteMenuItem(7));
    // DeleteMenuItem returns true even when nothing matched; item "d" survives both calls.
    EXPECT_TRUE(menuItems.DeleteMenuItem(5));
    EXPECT_EQ(keys(menuItems.GetMenuItemsAsCollection()), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    // With "b" gone, id 4 is now the second child.
    EXPECT_EQ(menuItems.GetMenuItem(4)->GetXMLNode(), list.childNodes().item(1));

    struct Failure {
        QString child;
        qint32 number;
    };
    // A missing MenuItemId fails as object-not-set, a non-numeric one as a type mismatch, and the
    // largest qint32 as overflow.
    const Failure failures[] = {
        {QStringLiteral("<MenuItem><Key/></MenuItem>"), Com::ErrObjectNotSet},
        {item(QStringLiteral("x"), QStringLiteral("k")), Com::ErrTypeMismatch},
        {item(QStringLiteral("2147483647"), QStringLiteral("k")), Com::ErrOverflow},
    };
    for (const Failure &f : failures) {
        cMenuItems bad;
        bad.SetMenuItemsXML(parse(QStringLiteral("<MenuItems>") + item(QStringLiteral("1"), QStringLiteral("k")) + f.child + QStringLiteral("</MenuItems>")));
        const Com::ComError error = errorOf([&] { bad.GetNewMenuItemId(); });
        EXPECT_EQ(error.number(), f.number);
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cMenuItems.GetNewMenuItemId() ")));
    }
}

// Filling a menu numbers each new item without a pass over its siblings, yet every new id is the
// one a fresh pass would give, whatever changed the menu in between.
TEST(MenuItems, NewIdsStayExactAcrossAddsDeletionsAndChangesMadeElsewhere)
{
    const Xml::Node list = parse(QStringLiteral("<MenuItems>") + item(QStringLiteral("3"), QStringLiteral("a")) + QStringLiteral("</MenuItems>"));
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(list);
    // A new wrapper over the same list answers from a full pass, the value every step must agree
    // with.
    const auto freshPass = [&list] {
        cMenuItems other;
        other.SetMenuItemsXML(list);
        return other.GetNewMenuItemId();
    };
    const auto addNew = [&](const QString &id) {
        menuItems.AddMenuItem(wrapItem(parse(item(id, QStringLiteral("new ") + id))));
    };
    // Traced: start 3 gives 4; adding 4 gives 5; adding 2 keeps 5; adding 40 gives 41; deleting 40
    // returns to 5; renaming 3 to 77 through the node gives 78; another wrapper adding 90 gives
    // 91; a non-MenuItem element and rewrapping both leave 91.
    const struct {
        const char *step;
        std::function<void()> change;
        qint32 expected;
    } steps[] = {
        {"start", [] {}, 4},
        {"add the new id", [&] { addNew(QString::number(menuItems.GetNewMenuItemId())); }, 5},
        {"add a lower id", [&] { addNew(QStringLiteral("2")); }, 5},
        {"add a higher id", [&] { addNew(QStringLiteral("40")); }, 41},
        {"delete the largest", [&] { menuItems.DeleteMenuItem(40); }, 5},
        {"an id changed through another handle",
         [&] { list.firstChild().selectSingleNode(QStringLiteral("MenuItemId")).setText(QStringLiteral("77")); }, 78},
        {"an item added by another wrapper",
         [&] {
             cMenuItems other;
             other.SetMenuItemsXML(list);
             other.AddMenuItem(wrapItem(parse(item(QStringLiteral("90"), QStringLiteral("b")))));
         },
         91},
        {"another element added directly", [&] { Xml::Node(list).appendChild(parse(QStringLiteral("<Other/>"))); }, 91},
        {"the menu rewrapped", [&] { menuItems.SetMenuItemsXML(list); }, 91},
    };
    for (const auto &step : steps) {
        step.change();
        EXPECT_EQ(menuItems.GetNewMenuItemId(), step.expected) << step.step;
        EXPECT_EQ(freshPass(), step.expected) << step.step;
    }

    // An added item that a pass would refuse makes the next new id fail as the pass fails.
    menuItems.AddMenuItem(wrapItem(parse(QStringLiteral("<MenuItem><MenuItemId>x</MenuItemId></MenuItem>"))));
    EXPECT_EQ(errorOf([&] { menuItems.GetNewMenuItemId(); }).number(), Com::ErrTypeMismatch);
}

TEST(MenuItems, KeysMatchLiterallyAmongDirectChildrenOnly)
{
    cMenuItems menuItems;
    // The key "1-1|2-1" belongs to a nested item, so a lookup on the outer list does not reach it.
    menuItems.SetMenuItemsXML(parse(QStringLiteral("<MenuItems>") + item(QStringLiteral("1"), QStringLiteral("1-1"), {}, item(QStringLiteral("1"), QStringLiteral("1-1|2-1")))
                                    + item(QStringLiteral("2"), QStringLiteral("it's")) + QStringLiteral("</MenuItems>")));
    // Keys match exactly: a trailing space misses, and quotes are compared literally.
    const struct {
        QString key;
        bool found;
    } cases[] = {
        {QStringLiteral("1-1"), true},   {QStringLiteral("1-1 "), false}, {QStringLiteral("1-1|2-1"), false},
        {QStringLiteral("it's"), true},  {QStringLiteral("x' or '1'='1"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuItems.GetMenuItemByKey(c.key) != nullptr, c.found) << qPrintable(c.key);
}

TEST(MenuItems, ModifyReplacesThreeChildrenInPlace)
{
    const Xml::Node list = parse(QStringLiteral("<MenuItems>") + item(QStringLiteral("1"), QStringLiteral("a"))
                                 + item(QStringLiteral("2"), QStringLiteral("b"), job(QStringLiteral("5")), item(QStringLiteral("1"), QStringLiteral("b|1")))
                                 + item(QStringLiteral("3"), QStringLiteral("c")) + QStringLiteral("</MenuItems>"));
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(list);
    // The given item shares id 2 but has another key, type MenuJob, and neither jobs nor children.
    const auto given = wrapItem(parse(item(QStringLiteral("2"), QStringLiteral("other"), {}, {}, QStringLiteral("MenuJob"))));
    // Type, Description and BusinessProcessProperties come from the given item, while key, child
    // items and job references stay those of the stored one.
    EXPECT_TRUE(menuItems.ModifyMenuItem(given));
    const auto stored = menuItems.GetMenuItem(2);
    // The stored element is edited in place, still the second child of the list.
    EXPECT_EQ(stored->GetXMLNode(), list.childNodes().item(1));
    EXPECT_EQ(stored->GetMenuItemKey(), QStringLiteral("b"));
    EXPECT_EQ(stored->GetType(), QStringLiteral("MenuJob"));
    EXPECT_EQ(stored->GetDescriptionInLanguage(QStringLiteral("ES")), QStringLiteral("es other"));
    EXPECT_EQ(stored->GetXMLNode().selectSingleNode(QStringLiteral("BusinessProcessProperties")).text(), QStringLiteral("other"));
    EXPECT_TRUE(stored->HasChildMenus());
    EXPECT_TRUE(stored->oJobs()->ExistJobById(5));
    QStringList order;
    for (const Xml::Node &child : stored->GetXMLNode().childNodes())
        order.append(child.nodeName());
    // The replaced children keep their original positions in the element.
    EXPECT_EQ(order, (QStringList{QStringLiteral("MenuItemId"), QStringLiteral("Key"), QStringLiteral("Type"), QStringLiteral("Description"),
                                  QStringLiteral("BusinessProcessProperties"), QStringLiteral("MenuItems"), QStringLiteral("JobsCatalog")}));

    const QString before = list.xml();
    const auto unknown = wrapItem(parse(item(QStringLiteral("8"), QStringLiteral("z"))));
    // An id not in the list raises as object-not-set.
    const Com::ComError error = errorOf([&] { menuItems.ModifyMenuItem(unknown); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cMenuItems.ModifyMenuItem() ")));
    EXPECT_EQ(errorOf([&] { menuItems.AddMenuItem(std::make_shared<cMenuItem>()); }).number(),
              Com::ErrObjectNotSet);
    // Neither failure changed the list.
    EXPECT_EQ(list.xml(), before);
}

TEST(Profile, FindsMenuItemsAnywhereInTheTreeByKey)
{
    // "deep" appears three levels down in the first branch and again as the second top-level item.
    const QString tree = item(QStringLiteral("1"), QStringLiteral("1-1"), {}, item(QStringLiteral("1"), QStringLiteral("1-1|2-1"), {}, item(QStringLiteral("1"), QStringLiteral("deep"))))
                         + item(QStringLiteral("2"), QStringLiteral("deep"));
    const Xml::Node element = parse(QStringLiteral("<Profile><PrfId/><Documentation><Languages/></Documentation>"
                                    "<MenuItems>") + tree + QStringLiteral("</MenuItems></Profile>"));
    cProfile profile;
    profile.SetProfileXML(element);
    const auto deep = profile.GetMenuItemFromTree(QStringLiteral("deep"));
    // The nested one is returned, so the search descends the first branch before moving to later
    // siblings.
    EXPECT_EQ(deep->GetXMLNode(), element.selectSingleNode(QStringLiteral("MenuItems/MenuItem/MenuItems/MenuItem/MenuItems/MenuItem")));
    // The result wraps the live element, so the change is seen by the next lookup.
    deep->SetType(QStringLiteral("MenuJob"));
    EXPECT_EQ(profile.GetMenuItemFromTree(QStringLiteral("deep"))->GetType(), QStringLiteral("MenuJob"));

    // A missing key, including one with a trailing space or quotes, raises; the source shows the
    // failure arises when SetMenuItemXML is reached with nothing found.
    for (const QString &missing : {QStringLiteral("nope"), QStringLiteral("deep "), QStringLiteral("x' or '1'='1")}) {
        const Com::ComError error = errorOf([&] { profile.GetMenuItemFromTree(missing); });
        EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
        EXPECT_TRUE(error.source().endsWith(
            QStringLiteral(" cMenuItem.MakeCollections()  cMenuItem.SetMenuItemXML()  cProfile.GetMenuItemFromTree() ")))
            << qPrintable(error.source());
    }
    // The profile's collection holds only the top-level items.
    EXPECT_EQ(keys(profile.GetMenuItemsAsCollection()), (QStringList{QStringLiteral("1-1"), QStringLiteral("deep")}));
    EXPECT_EQ(profile.GetDocumentation(), element.selectSingleNode(QStringLiteral("Documentation")));
}

TEST(Profile, DeleteMenuItemsByJobDropsOneReferenceAndRetypesEmptiedItems)
{
    const Xml::Node element = parse(
        QStringLiteral("<Profile><PrfId>P</PrfId><MenuItems>")
        + item(QStringLiteral("1"), QStringLiteral("top"), job(QStringLiteral("5")) + job(QStringLiteral("6")), item(QStringLiteral("1"), QStringLiteral("sub"), job(QStringLiteral("5")), {}, QStringLiteral("MenuJob")),
               QStringLiteral("MenuJob"))
        + item(QStringLiteral("2"), QStringLiteral("twice"), job(QStringLiteral("5")) + job(QStringLiteral("5")), {}, QStringLiteral("MenuJob"))
        + item(QStringLiteral("3"), QStringLiteral("other"), job(QStringLiteral("7")), {}, QStringLiteral("MenuJob")) + QStringLiteral("</MenuItems></Profile>"));
    cProfile profile;
    profile.SetProfileXML(element);
    const QString before = element.xml();
    // Job 0 matches no reference, and the XML is left unchanged.
    profile.DeleteMenuItemsByJob(0);
    EXPECT_EQ(element.xml(), before);

    // Each item loses one reference to job 5, so "twice" keeps one. An item left with no
    // references turns into type MenuItem, while the others keep MenuJob, and no item is removed.
    profile.DeleteMenuItemsByJob(5);
    const struct {
        QString key;
        QString type;
        QStringList jobs;
    } expected[] = {
        {QStringLiteral("top"), QStringLiteral("MenuJob"), {QStringLiteral("/j6")}},
        {QStringLiteral("sub"), QStringLiteral("MenuItem"), {}},
        {QStringLiteral("twice"), QStringLiteral("MenuJob"), {QStringLiteral("/j5")}},
        {QStringLiteral("other"), QStringLiteral("MenuJob"), {QStringLiteral("/j7")}},
    };
    for (const auto &e : expected) {
        const auto menuItem = profile.GetMenuItemFromTree(e.key);
        EXPECT_EQ(menuItem->GetType(), e.type) << qPrintable(e.key);
        QStringList jobs;
        for (const auto &reference : menuItem->oJobs()->GetJobsAsCollection())
            jobs.append(reference->GetPath());
        EXPECT_EQ(jobs, e.jobs) << qPrintable(e.key);
    }
    EXPECT_EQ(element.selectNodes(QStringLiteral(".//MenuItem")).length(), 4);
}

TEST(Profile, IdAndCollections)
{
    const Xml::Node element = parse(QStringLiteral("<Profile><PrfId/><MenuItems/></Profile>"));
    cProfile profile;
    profile.SetProfileXML(element);
    profile.SetProfileId(QStringLiteral(" Sales "));
    // Setting the id twice leaves one CDATA section, and the spaces are kept.
    profile.SetProfileId(QStringLiteral(" Sales "));
    EXPECT_EQ(element.firstChild().xml(), QStringLiteral("<PrfId><![CDATA[ Sales ]]></PrfId>"));
    EXPECT_EQ(profile.GetProfileId(), QStringLiteral(" Sales "));
    const auto menuItems = profile.GetMenuItems();
    // Repeated calls return the same cached collection object.
    EXPECT_EQ(profile.GetMenuItems(), menuItems);
    EXPECT_EQ(profile.GetMenuItemsAsXML(), element.lastChild());
    // With true a copy is returned, not the live MenuItems element.
    EXPECT_NE(profile.GetMenuItemsAsXML(true), element.lastChild());
    // The new profile has no MenuItems: the collection is rebuilt, Documentation is null, and the
    // collection call raises through cMenuItems.
    profile.SetProfileXML(parse(QStringLiteral("<Profile><PrfId>x</PrfId></Profile>")));
    EXPECT_NE(profile.GetMenuItems(), menuItems);
    EXPECT_TRUE(profile.GetDocumentation().isNull());
    const Com::ComError noMenu = errorOf([&] { profile.GetMenuItemsAsCollection(); });
    EXPECT_TRUE(noMenu.source().endsWith(
        QStringLiteral(" cMenuItems.GetMenuItemsAsCollection()  cProfile.GetMenuItemsAsCollection() ")));

    // A null profile element fails inside MakeCollections, which SetProfileXML calls.
    const Com::ComError error = errorOf([&] { profile.SetProfileXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cProfile.MakeCollections()  cProfile.SetProfileXML() ")));
}
