/*
 * Tests ToolBar: a collection of tools keyed by id, plus bars and menus that list tools from that
 * collection, and layouts saved to and loaded from a file. sampleToolbar builds a fixed
 * arrangement in which the same tool objects appear in several lists. describe flattens everything
 * a layout keeps into one text, so two tool bars, or one before and after a failed load, compare
 * with a single string equality. Errors are checked by number and, for files, by whether the
 * description names the path.
 */
#include "platform/com/ComError.h"
#include "platform/toolbar/ToolBar.h"
#include "tests/support/ComErrorTesting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Toolbar;

namespace {

using TestSupport::errorOf;

// Two bars, two menus (one inside the other), and tools standing in several places.
std::unique_ptr<ToolBar> sampleToolbar()
{
    auto toolbar = std::make_unique<ToolBar>();
    ToolCollection &tools = toolbar->Tools();
    auto file = tools.Add(QStringLiteral("ID_File"), ToolKind::Menu, QStringLiteral("&File"));
    auto recent = tools.Add(QStringLiteral("ID_Recent"), ToolKind::Menu, QStringLiteral("Recent"));
    // The caption holds a quote and XML special characters, so the layout round trip also checks
    // escaping.
    auto open = tools.Add(QStringLiteral("ID_Open"), ToolKind::Button, QStringLiteral("Open \"<&>\""));
    auto mru = tools.Add(QStringLiteral("ID_MRU1"), ToolKind::Button, QStringLiteral("MRU1"));
    auto separator = tools.Add(QStringLiteral("ID_Separator1"), ToolKind::Separator);
    auto check = tools.Add(QStringLiteral("ID_Check"), ToolKind::StateButton, QStringLiteral("Check"));
    tools.Add(QStringLiteral("ID_Catalog"), ToolKind::Button, QStringLiteral("Catalog ..."));
    // Each flag and text is set away from its default on some tool, so a field lost in the round
    // trip changes describe's text.
    mru->setVisible(false);
    mru->setTag(QStringLiteral("/docs/a.mjf"));
    check->setChecked(true);
    check->setEnabled(false);
    check->setGroup(QStringLiteral("WindowList"));
    // Recent sits inside File, giving a menu within a menu. Open and Check are also placed on
    // General below, so one object stands in two lists.
    recent->Menu().Tools().Add(mru);
    file->Menu().Tools().Add(open);
    file->Menu().Tools().Add(separator);
    file->Menu().Tools().Add(recent);
    file->Menu().Tools().Add(check);

    // The true flag makes this bar the menu bar, which describe records through isMenuBar.
    auto menuBar = toolbar->AddBar(QStringLiteral("Menu Bar"), true);
    menuBar->Tools().Add(file);
    auto general = toolbar->AddBar(QStringLiteral("General"));
    general->setArea(DockArea::Left);
    general->setRow(1);
    general->setVisible(false);
    general->Tools().Add(open);
    general->Tools().Add(check);
    return toolbar;
}

// Everything a layout keeps, as one text, to compare two tool bars.
QString describe(const ToolBar &toolbar)
{
    QString text;
    auto listIds = [](const ToolList &list) {
        QStringList ids;
        for (const ToolPtr &tool : list)
            ids.append(tool->id());
        return ids.join(QLatin1Char(','));
    };
    for (const ToolPtr &tool : toolbar.Tools()) {
        // The first arg fills %1 to %5 from five strings. Each later single-value arg fills the
        // lowest marker still left, so the three flags run together as %6%7%8 and the menu ids go
        // to %9.
        text += QStringLiteral("%1 %2 [%3] %4 %5 %6%7%8 {%9}\n")
                    .arg(tool->id(), toolKindName(tool->kind()), tool->caption(), tool->group(), tool->tag())
                    .arg(tool->visible())
                    .arg(tool->enabled())
                    .arg(tool->checked())
                    .arg(tool->hasMenu() ? listIds(tool->Menu().Tools()) : QString());
    }
    // Bars are described in the order Bars() gives them, so two layouts with the same bars in
    // another order compare unequal.
    for (const auto &bar : toolbar.Bars()) {
        text += QStringLiteral("bar %1 %2 %3 %4 %5 {%6}\n")
                    .arg(bar->name())
                    .arg(bar->isMenuBar())
                    .arg(dockAreaName(bar->area()))
                    .arg(bar->row())
                    .arg(bar->visible())
                    .arg(listIds(bar->Tools()));
    }
    return text;
}

} // namespace

TEST(ToolBar, ToolsAreFoundByIdAndByPosition)
{
    auto toolbar = sampleToolbar();
    // All seven added tools count, including ID_Catalog, which stands on no menu or bar.
    EXPECT_EQ(toolbar->Tools().Count(), 7);
    const ToolList &fileMenu = toolbar->Tools().Item(QStringLiteral("ID_File"))->Menu().Tools();
    EXPECT_EQ(fileMenu.Count(), 4);
    // Positions start at 1. Position 1 is the first item, and both 0 and 5, one past the four
    // items, fail with number 9.
    EXPECT_EQ(fileMenu.Item(qint16(1))->id(), QStringLiteral("ID_Open"));
    EXPECT_EQ(fileMenu.Item(QStringLiteral("ID_Check")), toolbar->Tools().Item(QStringLiteral("ID_Check")));

    EXPECT_EQ(errorOf([&] { fileMenu.Item(qint16(5)); }).number(), 9);
    EXPECT_EQ(errorOf([&] { fileMenu.Item(qint16(0)); }).number(), 9);
    // Ids are matched with case, so the lower-case spelling of ID_File is not found.
    EXPECT_EQ(errorOf([&] { toolbar->Tools().Item(QStringLiteral("id_file")); }).number(), 5);
    EXPECT_EQ(errorOf([&] { toolbar->Tools().Item(QStringLiteral("ID_Open"))->Menu(); }).number(), 91);
    // Adding an id already present, an empty id or a bar name already present each raise an error
    // instead of replacing.
    EXPECT_EQ(errorOf([&] { toolbar->Tools().Add(QStringLiteral("ID_Open"), ToolKind::Button); }).number(), 457);
    EXPECT_EQ(errorOf([&] { toolbar->Tools().Add(QString(), ToolKind::Button); }).number(), 5);
    EXPECT_EQ(errorOf([&] { toolbar->AddBar(QStringLiteral("General")); }).number(), 457);
}

TEST(ToolBar, RemovingAToolTakesItOffEveryMenuAndBar)
{
    auto toolbar = sampleToolbar();
    // Removing from the tool collection also drops the tool from File's menu, 4 to 3 items, and
    // from General, 2 to 1.
    toolbar->Tools().Remove(QStringLiteral("ID_Check"));
    EXPECT_FALSE(toolbar->Tools().Exists(QStringLiteral("ID_Check")));
    EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_File"))->Menu().Tools().Count(), 3);
    EXPECT_EQ(toolbar->FindBar(QStringLiteral("General"))->Tools().Count(), 1);

    toolbar->Tools().Remove(QStringLiteral("ID_MRU1"));
    // Recent's menu is left empty rather than removed, and a second removal of the same id fails.
    EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_Recent"))->Menu().Tools().Count(), 0);
    EXPECT_EQ(errorOf([&] { toolbar->Tools().Remove(QStringLiteral("ID_MRU1")); }).number(), 5);
}

TEST(ToolBar, LayoutRoundTripsEverything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JobDef.Atb"));
    const auto saved = sampleToolbar();
    saved->SaveLayout(path);

    ToolBar loaded;
    // The stale tool must be gone after loading, since describe is compared whole: loading
    // replaces the contents rather than merging with them.
    loaded.Tools().Add(QStringLiteral("ID_Stale"), ToolKind::Button);
    loaded.LoadLayout(path);
    EXPECT_EQ(describe(loaded), describe(*saved));
    // One tool in several places is one object.
    EXPECT_EQ(loaded.FindBar(QStringLiteral("General"))->Tools().Item(qint16(1)),
              loaded.Tools().Item(QStringLiteral("ID_File"))->Menu().Tools().Item(qint16(1)));

    // A Windows-form path names the same file.
    ToolBar again;
    // The same file is named with a backslash separator and must load to the same result.
    again.LoadLayout(dir.path() + QStringLiteral("\\JobDef.Atb"));
    EXPECT_EQ(describe(again), describe(*saved));
}

TEST(ToolBar, BadLayoutFilesAreRefusedAndChangeNothing)
{
    const struct {
        const char *name;
        // A case with text nullptr leaves no file at all, to test loading a missing file.
        const char *text; // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<ToolBarLayout Version=\"1\"><Tools>"},
        {"empty", ""},
        {"other root", "<Layout Version=\"1\"><Tools/><Bars/></Layout>"},
        {"other version", "<ToolBarLayout Version=\"2\"><Tools/><Bars/></ToolBarLayout>"},
        {"no bars", "<ToolBarLayout Version=\"1\"><Tools/></ToolBarLayout>"},
        {"tool without ID", "<ToolBarLayout Version=\"1\"><Tools><Tool Kind=\"Button\"/></Tools><Bars/></ToolBarLayout>"},
        {"unknown kind", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"a\" Kind=\"Knob\"/></Tools><Bars/></ToolBarLayout>"},
        {"twice", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"a\" Kind=\"Button\"/><Tool Id=\"a\" Kind=\"Button\"/></Tools><Bars/></ToolBarLayout>"},
        {"bad flag", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"a\" Kind=\"Button\" Visible=\"yes\"/></Tools><Bars/></ToolBarLayout>"},
        {"items of a button", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"a\" Kind=\"Button\"><Item Id=\"a\"/></Tool></Tools><Bars/></ToolBarLayout>"},
        {"unknown item", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"m\" Kind=\"Menu\"><Item Id=\"x\"/></Tool></Tools><Bars/></ToolBarLayout>"},
        {"menu in itself", "<ToolBarLayout Version=\"1\"><Tools><Tool Id=\"m\" Kind=\"Menu\"><Item Id=\"n\"/></Tool><Tool Id=\"n\" Kind=\"Menu\"><Item Id=\"m\"/></Tool></Tools><Bars/></ToolBarLayout>"},
        {"bar without name", "<ToolBarLayout Version=\"1\"><Tools/><Bars><Bar Area=\"Top\" Row=\"0\"/></Bars></ToolBarLayout>"},
        {"bad area", "<ToolBarLayout Version=\"1\"><Tools/><Bars><Bar Name=\"b\" Area=\"Middle\" Row=\"0\"/></Bars></ToolBarLayout>"},
        {"bad row", "<ToolBarLayout Version=\"1\"><Tools/><Bars><Bar Name=\"b\" Area=\"Top\" Row=\"-1\"/></Bars></ToolBarLayout>"},
        {"bar twice", "<ToolBarLayout Version=\"1\"><Tools/><Bars><Bar Name=\"b\" Area=\"Top\" Row=\"0\"/><Bar Name=\"b\" Area=\"Top\" Row=\"0\"/></Bars></ToolBarLayout>"},
        {"unknown bar item", "<ToolBarLayout Version=\"1\"><Tools/><Bars><Bar Name=\"b\" Area=\"Top\" Row=\"0\"><Item Id=\"x\"/></Bar></Bars></ToolBarLayout>"},
        {"stray element", "<ToolBarLayout Version=\"1\"><Tools><Button Id=\"a\"/></Tools><Bars/></ToolBarLayout>"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JobDef.Atb"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting before each case keeps the previous case's file from standing in for "missing".
        QFile::remove(path);
        if (c.text) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        // A fresh sample per case; comparing describe before and after shows a refused load leaves
        // the tool bar exactly as it was.
        auto toolbar = sampleToolbar();
        const QString before = describe(*toolbar);
        const Com::ComError error = errorOf([&] { toolbar->LoadLayout(path); });
        EXPECT_NE(error.number(), 0);
        // Each refusal must name the file path in its description.
        EXPECT_TRUE(error.description().contains(path)) << error.description().toStdString();
        EXPECT_EQ(describe(*toolbar), before);
    }
}

TEST(ToolBar, ASaveThatCannotBeWrittenRaises)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be created and saving must raise.
    const Com::ComError error =
        errorOf([&] { sampleToolbar()->SaveLayout(dir.filePath(QStringLiteral("no/such/folder/JobDef.Atb"))); });
    EXPECT_NE(error.number(), 0);
}

TEST(ToolBar, EveryKindRoundTripsAndOnlyMenusAndDropDownsHoldTools)
{
    ToolBar saved;
    ToolCollection &tools = saved.Tools();
    // A drop-down button holds a menu of its own, here with one colour button.
    auto colours = tools.Add(QStringLiteral("ID_FontColor"), ToolKind::DropDownButton, QStringLiteral("Font Color"));
    colours->Menu().Tools().Add(tools.Add(QStringLiteral("ID_ColorRed"), ToolKind::Button, QStringLiteral("Red")));
    auto size = tools.Add(QStringLiteral("ID_Size"), ToolKind::ComboBox, QStringLiteral("Font &Size"));
    size->setItems({QStringLiteral("8"), QStringLiteral("10")});
    size->setText(QStringLiteral("10"));
    tools.Add(QStringLiteral("ID_FindWhat"), ToolKind::TextBox, QStringLiteral("Find &What"));
    auto left = tools.Add(QStringLiteral("ID_Left"), ToolKind::StateButton, QStringLiteral("&Align Left"));
    left->setGroup(QStringLiteral("Align"));
    // Every tool goes onto one bar in collection order, so the layout keeps them all in bar order
    // too.
    auto bar = saved.AddBar(QStringLiteral("Formato"));
    for (const ToolPtr &tool : tools)
        bar->Tools().Add(tool);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Formato.Atb"));
    saved.SaveLayout(path);
    ToolBar loaded;
    loaded.LoadLayout(path);
    EXPECT_EQ(describe(loaded), describe(saved));

    // colours and size belong to saved, not loaded. A drop-down has a menu while a combo box has
    // none, and asking a loaded text box for its menu fails like a button.
    EXPECT_TRUE(colours->hasMenu());
    EXPECT_FALSE(size->hasMenu());
    EXPECT_EQ(errorOf([&] { loaded.Tools().Item(QStringLiteral("ID_FindWhat"))->Menu(); }).number(), 91);
}
