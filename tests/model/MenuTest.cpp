#include "model/cMenuItems.h"
#include "model/cProfile.h"
#include "platform/com/RuntimeError.h"
#include "tests/model/ModelTestSupport.h"

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A menu item with its job references and sub-items given as markup.
QString item(const QString &id, const QString &key, const QString &jobs = {},
             const QString &children = {}, const QString &type = u"MenuItem"_s)
{
    return u"<MenuItem><MenuItemId>%1</MenuItemId><Key><![CDATA[%2]]></Key>"
           "<Type><![CDATA[%3]]></Type><Description><Languages><Language><LanguageId>ES"
           "</LanguageId><Description><![CDATA[es %2]]></Description><Default>1</Default>"
           "</Language><Language><LanguageId>EN</LanguageId><Description/><Default>0</Default>"
           "</Language></Languages></Description><BusinessProcessProperties><P>%2</P>"
           "</BusinessProcessProperties><MenuItems>%5</MenuItems><JobsCatalog>%4</JobsCatalog>"
           "</MenuItem>"_s.arg(id, key, type, jobs, children);
}

QString job(const QString &id)
{
    return u"<JobCatalog><JobCatalogId>%1</JobCatalogId><JobPath>/j%1</JobPath></JobCatalog>"_s.arg(id);
}

QString defaults(const Xml::Node &menuItem)
{
    QString marks;
    for (const Xml::Node &mark : menuItem.selectNodes(u"Description/Languages/Language/Default"_s))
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
    const Xml::Node element = parse(item(u"1"_s, u"k"_s));
    cMenuItem menuItem;
    menuItem.SetMenuItemXML(element);
    const QString original = element.xml();

    menuItem.SetLanguageAsDefault(u"EN"_s);
    EXPECT_EQ(defaults(element), u"11"_s);
    menuItem.ClearDefaultLanguage();
    menuItem.SetLanguageAsDefault(u"EN"_s);
    EXPECT_EQ(defaults(element), u"01"_s);
    EXPECT_EQ(element.selectSingleNode(u"Description/Languages/Language/Default"_s).xml(),
              u"<Default>0</Default>"_s);
    menuItem.SetLanguageAsDefault(u"FR"_s);
    EXPECT_EQ(defaults(element), u"01"_s);

    EXPECT_EQ(menuItem.GetDescriptionInLanguage(u"ES"_s), u"es k"_s);
    EXPECT_EQ(menuItem.GetDescriptionInLanguage(u"es"_s), u""_s);
    menuItem.SetDescriptionInLanguage(u"EN"_s, u"en"_s);
    menuItem.SetDescriptionInLanguage(u"EN"_s, u"en 2"_s);
    EXPECT_EQ(menuItem.GetDescriptionInLanguage(u"EN"_s), u"en 2"_s);
    const QString changed = element.xml();
    const Com::ComError error = errorOf([&] { menuItem.SetDescriptionInLanguage(u"FR"_s, u"x"_s); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cMenuItem.SetDescriptionInLanguage() "_s));
    EXPECT_EQ(element.xml(), changed);
    EXPECT_NE(changed, original);

    // A language without Default stops ClearDefaultLanguage there; the earlier ones keep "0".
    const Xml::Node broken = parse(
        u"<MenuItem><Description><Languages><Language><LanguageId>A</LanguageId><Default>1"
        "</Default></Language><Language><LanguageId>B</LanguageId></Language><Language>"
        "<LanguageId>C</LanguageId><Default>1</Default></Language></Languages></Description>"
        "</MenuItem>"_s);
    cMenuItem partial;
    partial.SetMenuItemXML(broken);
    EXPECT_EQ(errorOf([&] { partial.ClearDefaultLanguage(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(defaults(broken), u"01"_s);
    EXPECT_EQ(errorOf([&] { partial.SetLanguageAsDefault(u"B"_s); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { partial.GetDescriptionInLanguage(u"A"_s); }).number(),
              Com::ErrObjectNotSet);
}

TEST(MenuItem, IdKeyTypeAndChildren)
{
    const Xml::Node element = parse(item(u" 7 "_s, u""_s, {}, item(u"1"_s, u"c"_s)));
    const auto menuItem = wrapItem(element);
    EXPECT_EQ(menuItem->GetMenuItemId(), 7);
    menuItem->SetMenuItemId(12);
    EXPECT_EQ(element.firstChild().xml(), u"<MenuItemId>12</MenuItemId>"_s);
    menuItem->SetMenuItemKey(u"a'b"_s);
    menuItem->SetMenuItemKey(u"a'b2"_s);
    EXPECT_EQ(element.selectSingleNode(u"Key"_s).childNodes().length(), 1);
    EXPECT_EQ(menuItem->GetMenuItemKey(), u"a'b2"_s);
    menuItem->SetType(u"MenuJob"_s);
    EXPECT_EQ(menuItem->GetType(), u"MenuJob"_s);
    EXPECT_TRUE(menuItem->HasChildMenus());
    EXPECT_EQ(keys(menuItem->GetMenuItemsAsCollection()), QStringList{u"c"_s});

    for (const QString &bad : {u"abc"_s, u""_s}) {
        const auto other = wrapItem(parse(item(bad, u"k"_s)));
        const Com::ComError error = errorOf([&] { other->GetMenuItemId(); });
        EXPECT_EQ(error.number(), Com::ErrTypeMismatch);
        EXPECT_TRUE(error.source().endsWith(u" cMenuItem.GetMenuItemId() "_s));
    }

    // The collection object stays until the next wrap; copies of MenuItems are detached.
    const auto children = menuItem->GetMenuItems();
    EXPECT_EQ(menuItem->GetMenuItems(), children);
    const Xml::Node copy = menuItem->GetMenuItemsAsXML(true);
    EXPECT_TRUE(copy.parentNode().isNull());
    Xml::Node(copy).appendChild(parse(item(u"2"_s, u"d"_s)));
    EXPECT_EQ(menuItem->GetMenuItemsAsCollection().size(), 1);
    EXPECT_EQ(menuItem->GetMenuItemsAsXML(), element.selectSingleNode(u"MenuItems"_s));
    menuItem->SetMenuItemXML(element);
    EXPECT_NE(menuItem->GetMenuItems(), children);

    const auto empty = wrapItem(parse(item(u"1"_s, u"e"_s)));
    EXPECT_FALSE(empty->HasChildMenus());
    const auto bare = wrapItem(parse(u"<MenuItem><MenuItemId>1</MenuItemId></MenuItem>"_s));
    EXPECT_TRUE(bare->GetMenuItemsAsXML().isNull());
    EXPECT_EQ(errorOf([&] { bare->GetMenuItemsAsXML(true); }).number(), Com::ErrObjectNotSet);
    const Com::ComError noChildren = errorOf([&] { bare->HasChildMenus(); });
    EXPECT_TRUE(noChildren.source().endsWith(
        u" cMenuItems.GetMenuItemsAsCollection()  cMenuItem.HasChildMenus() "_s));
}

TEST(MenuItem, EmptyObjectAndElementSettersGivenNothing)
{
    cMenuItem menuItem;
    EXPECT_TRUE(menuItem.GetXMLNode().isNull());
    EXPECT_EQ(menuItem.GetMenuItems(), nullptr);
    EXPECT_EQ(menuItem.oJobs(), nullptr);
    EXPECT_EQ(errorOf([&] { menuItem.GetType(); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(errorOf([&] { menuItem.GetMenuItemsAsCollection(); }).number(), Com::ErrObjectNotSet);

    const Com::ComError error = errorOf([&] { menuItem.SetMenuItemXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cMenuItem.MakeCollections()  cMenuItem.SetMenuItemXML() "_s));

    const Xml::Node element = parse(item(u"1"_s, u"k"_s));
    menuItem.SetMenuItemXML(element);
    const QString before = element.xml();
    EXPECT_EQ(errorOf([&] { menuItem.SetDescription({}); }).number(), Com::ErrObjectNotSet);
    EXPECT_EQ(element.xml(), before);

    const Xml::Node description = parse(u"<Description><Languages/></Description>"_s);
    menuItem.SetDescription(description);
    EXPECT_EQ(element.lastChild().nodeName(), u"Description"_s);
    EXPECT_EQ(element.selectNodes(u"Description"_s).length(), 1);
    Xml::Node(description).appendChild(parse(u"<X/>"_s));
    EXPECT_EQ(element.lastChild().xml(), u"<Description><Languages/></Description>"_s);
}

TEST(MenuItems, NewIdsAndNumberLookups)
{
    struct Case {
        QStringList ids;
        qint32 expected;
    };
    const Case cases[] = {{{}, 1}, {{u"2"_s, u"9"_s, u"4"_s}, 10}, {{u"007"_s}, 8}};
    for (const Case &c : cases) {
        QString children;
        for (const QString &id : c.ids)
            children += item(id, u"k"_s + id);
        cMenuItems menuItems;
        menuItems.SetMenuItemsXML(parse(u"<MenuItems>"_s + children + u"</MenuItems>"_s));
        EXPECT_EQ(menuItems.GetNewMenuItemId(), c.expected) << qPrintable(c.ids.join(u','));
    }

    const Xml::Node list = parse(u"<MenuItems>"_s + item(u"2"_s, u"a"_s) + item(u"9"_s, u"b"_s)
                                 + item(u"4"_s, u"c"_s) + item(u"007"_s, u"d"_s) + u"</MenuItems>"_s);
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(list);
    EXPECT_TRUE(menuItems.DeleteMenuItem(9));
    EXPECT_EQ(menuItems.GetNewMenuItemId(), 8);
    EXPECT_EQ(menuItems.GetMenuItem(7), nullptr);
    EXPECT_TRUE(menuItems.DeleteMenuItem(7));
    EXPECT_TRUE(menuItems.DeleteMenuItem(5));
    EXPECT_EQ(keys(menuItems.GetMenuItemsAsCollection()), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(menuItems.GetMenuItem(4)->GetXMLNode(), list.childNodes().item(1));

    struct Failure {
        QString child;
        qint32 number;
    };
    const Failure failures[] = {
        {u"<MenuItem><Key/></MenuItem>"_s, Com::ErrObjectNotSet},
        {item(u"x"_s, u"k"_s), Com::ErrTypeMismatch},
        {item(u"2147483647"_s, u"k"_s), Com::ErrOverflow},
    };
    for (const Failure &f : failures) {
        cMenuItems bad;
        bad.SetMenuItemsXML(parse(u"<MenuItems>"_s + item(u"1"_s, u"k"_s) + f.child + u"</MenuItems>"_s));
        const Com::ComError error = errorOf([&] { bad.GetNewMenuItemId(); });
        EXPECT_EQ(error.number(), f.number);
        EXPECT_TRUE(error.source().endsWith(u" cMenuItems.GetNewMenuItemId() "_s));
    }
}

TEST(MenuItems, KeysMatchLiterallyAmongDirectChildrenOnly)
{
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(parse(u"<MenuItems>"_s + item(u"1"_s, u"1-1"_s, {}, item(u"1"_s, u"1-1|2-1"_s))
                                    + item(u"2"_s, u"it's"_s) + u"</MenuItems>"_s));
    const struct {
        QString key;
        bool found;
    } cases[] = {
        {u"1-1"_s, true},   {u"1-1 "_s, false}, {u"1-1|2-1"_s, false},
        {u"it's"_s, true},  {u"x' or '1'='1"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuItems.GetMenuItemByKey(c.key) != nullptr, c.found) << qPrintable(c.key);
}

TEST(MenuItems, ModifyReplacesThreeChildrenInPlace)
{
    const Xml::Node list = parse(u"<MenuItems>"_s + item(u"1"_s, u"a"_s)
                                 + item(u"2"_s, u"b"_s, job(u"5"_s), item(u"1"_s, u"b|1"_s))
                                 + item(u"3"_s, u"c"_s) + u"</MenuItems>"_s);
    cMenuItems menuItems;
    menuItems.SetMenuItemsXML(list);
    const auto given = wrapItem(parse(item(u"2"_s, u"other"_s, {}, {}, u"MenuJob"_s)));
    EXPECT_TRUE(menuItems.ModifyMenuItem(given));
    const auto stored = menuItems.GetMenuItem(2);
    EXPECT_EQ(stored->GetXMLNode(), list.childNodes().item(1));
    EXPECT_EQ(stored->GetMenuItemKey(), u"b"_s);
    EXPECT_EQ(stored->GetType(), u"MenuJob"_s);
    EXPECT_EQ(stored->GetDescriptionInLanguage(u"ES"_s), u"es other"_s);
    EXPECT_EQ(stored->GetXMLNode().selectSingleNode(u"BusinessProcessProperties"_s).text(), u"other"_s);
    EXPECT_TRUE(stored->HasChildMenus());
    EXPECT_TRUE(stored->oJobs()->ExistJobById(5));
    QStringList order;
    for (const Xml::Node &child : stored->GetXMLNode().childNodes())
        order.append(child.nodeName());
    EXPECT_EQ(order, (QStringList{u"MenuItemId"_s, u"Key"_s, u"Type"_s, u"Description"_s,
                                  u"BusinessProcessProperties"_s, u"MenuItems"_s, u"JobsCatalog"_s}));

    const QString before = list.xml();
    const auto unknown = wrapItem(parse(item(u"8"_s, u"z"_s)));
    const Com::ComError error = errorOf([&] { menuItems.ModifyMenuItem(unknown); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cMenuItems.ModifyMenuItem() "_s));
    EXPECT_EQ(errorOf([&] { menuItems.AddMenuItem(std::make_shared<cMenuItem>()); }).number(),
              Com::ErrObjectNotSet);
    EXPECT_EQ(list.xml(), before);
}

TEST(Profile, FindsMenuItemsAnywhereInTheTreeByKey)
{
    const QString tree = item(u"1"_s, u"1-1"_s, {}, item(u"1"_s, u"1-1|2-1"_s, {}, item(u"1"_s, u"deep"_s)))
                         + item(u"2"_s, u"deep"_s);
    const Xml::Node element = parse(u"<Profile><PrfId/><Documentation><Languages/></Documentation>"
                                    "<MenuItems>"_s + tree + u"</MenuItems></Profile>"_s);
    cProfile profile;
    profile.SetProfileXML(element);
    const auto deep = profile.GetMenuItemFromTree(u"deep"_s);
    EXPECT_EQ(deep->GetXMLNode(), element.selectSingleNode(u"MenuItems/MenuItem/MenuItems/MenuItem/MenuItems/MenuItem"_s));
    deep->SetType(u"MenuJob"_s);
    EXPECT_EQ(profile.GetMenuItemFromTree(u"deep"_s)->GetType(), u"MenuJob"_s);

    for (const QString &missing : {u"nope"_s, u"deep "_s, u"x' or '1'='1"_s}) {
        const Com::ComError error = errorOf([&] { profile.GetMenuItemFromTree(missing); });
        EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
        EXPECT_TRUE(error.source().endsWith(
            u" cMenuItem.MakeCollections()  cMenuItem.SetMenuItemXML()  cProfile.GetMenuItemFromTree() "_s))
            << qPrintable(error.source());
    }
    EXPECT_EQ(keys(profile.GetMenuItemsAsCollection()), (QStringList{u"1-1"_s, u"deep"_s}));
    EXPECT_EQ(profile.GetDocumentation(), element.selectSingleNode(u"Documentation"_s));
}

TEST(Profile, DeleteMenuItemsByJobDropsOneReferenceAndRetypesEmptiedItems)
{
    const Xml::Node element = parse(
        u"<Profile><PrfId>P</PrfId><MenuItems>"_s
        + item(u"1"_s, u"top"_s, job(u"5"_s) + job(u"6"_s), item(u"1"_s, u"sub"_s, job(u"5"_s), {}, u"MenuJob"_s),
               u"MenuJob"_s)
        + item(u"2"_s, u"twice"_s, job(u"5"_s) + job(u"5"_s), {}, u"MenuJob"_s)
        + item(u"3"_s, u"other"_s, job(u"7"_s), {}, u"MenuJob"_s) + u"</MenuItems></Profile>"_s);
    cProfile profile;
    profile.SetProfileXML(element);
    const QString before = element.xml();
    profile.DeleteMenuItemsByJob(0);
    EXPECT_EQ(element.xml(), before);

    profile.DeleteMenuItemsByJob(5);
    const struct {
        QString key;
        QString type;
        QStringList jobs;
    } expected[] = {
        {u"top"_s, u"MenuJob"_s, {u"/j6"_s}},
        {u"sub"_s, u"MenuItem"_s, {}},
        {u"twice"_s, u"MenuJob"_s, {u"/j5"_s}},
        {u"other"_s, u"MenuJob"_s, {u"/j7"_s}},
    };
    for (const auto &e : expected) {
        const auto menuItem = profile.GetMenuItemFromTree(e.key);
        EXPECT_EQ(menuItem->GetType(), e.type) << qPrintable(e.key);
        QStringList jobs;
        for (const auto &reference : menuItem->oJobs()->GetJobsAsCollection())
            jobs.append(reference->GetPath());
        EXPECT_EQ(jobs, e.jobs) << qPrintable(e.key);
    }
    EXPECT_EQ(element.selectNodes(u".//MenuItem"_s).length(), 4);
}

TEST(Profile, IdAndCollections)
{
    const Xml::Node element = parse(u"<Profile><PrfId/><MenuItems/></Profile>"_s);
    cProfile profile;
    profile.SetProfileXML(element);
    profile.SetProfileId(u" Sales "_s);
    profile.SetProfileId(u" Sales "_s);
    EXPECT_EQ(element.firstChild().xml(), u"<PrfId><![CDATA[ Sales ]]></PrfId>"_s);
    EXPECT_EQ(profile.GetProfileId(), u" Sales "_s);
    const auto menuItems = profile.GetMenuItems();
    EXPECT_EQ(profile.GetMenuItems(), menuItems);
    EXPECT_EQ(profile.GetMenuItemsAsXML(), element.lastChild());
    EXPECT_NE(profile.GetMenuItemsAsXML(true), element.lastChild());
    profile.SetProfileXML(parse(u"<Profile><PrfId>x</PrfId></Profile>"_s));
    EXPECT_NE(profile.GetMenuItems(), menuItems);
    EXPECT_TRUE(profile.GetDocumentation().isNull());
    const Com::ComError noMenu = errorOf([&] { profile.GetMenuItemsAsCollection(); });
    EXPECT_TRUE(noMenu.source().endsWith(
        u" cMenuItems.GetMenuItemsAsCollection()  cProfile.GetMenuItemsAsCollection() "_s));

    const Com::ComError error = errorOf([&] { profile.SetProfileXML({}); });
    EXPECT_EQ(error.number(), Com::ErrObjectNotSet);
    EXPECT_TRUE(error.source().endsWith(u" cProfile.MakeCollections()  cProfile.SetProfileXML() "_s));
}
