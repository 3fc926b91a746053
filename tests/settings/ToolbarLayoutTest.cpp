/*
 * Tests cSettings' tool bar layout file, JobDef.Atb, in the settings' application folder.
 * ToolBarSaveSettings writes it and ToolbarInit loads it onto a freshly built tool bar. The Window
 * menu has five fixed entries plus one per window-list entry. The tests check that saved
 * window-list entries never come back, that a missing file leaves the tool bar alone, and what
 * failing loads and saves raise.
 */
#include "platform/toolbar/ToolBar.h"
#include "settings/cSettings.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QFile>

using namespace SettingsTests;
using Ilbrand::cSettings;
using Toolbar::ToolKind;

namespace {

// The designer's menu bar in small: a File menu and a Window menu with five fixed tools,
// followed by `windows` window-list entries, which also stand on a second bar.
std::shared_ptr<Toolbar::ToolBar> designerToolbar(int windows)
{
    auto toolbar = std::make_shared<Toolbar::ToolBar>();
    Toolbar::ToolCollection &tools = toolbar->Tools();
    auto menuBar = toolbar->AddBar(QStringLiteral("Menu Bar"), true);
    auto general = toolbar->AddBar(QStringLiteral("General"));

    auto file = tools.Add(QStringLiteral("ID_File"), ToolKind::Menu, QStringLiteral("&File"));
    // ID_New is one tool, shown both in the File menu and, fetched again by id, on the General
    // bar.
    file->Menu().Tools().Add(tools.Add(QStringLiteral("ID_New"), ToolKind::Button, QStringLiteral("New")));
    menuBar->Tools().Add(file);
    general->Tools().Add(tools.Item(QStringLiteral("ID_New")));

    auto window = tools.Add(QStringLiteral("ID_Window"), ToolKind::Menu, QStringLiteral("&Window"));
    for (const char *id : {"ID_ArrangeIcons", "ID_Cascade", "ID_TileHorizontally", "ID_TileVertically"})
        window->Menu().Tools().Add(tools.Add(QString::fromLatin1(id), ToolKind::Button));
    window->Menu().Tools().Add(tools.Add(QStringLiteral("ID_WindowSeparator"), ToolKind::Separator));
    // With windows = 3 the Window menu holds 4 + 1 + 3 = 8 entries and the collection 8 + 3 = 11
    // tools. With 0 windows it holds 5 entries and 8 tools.
    for (int i = 1; i <= windows; ++i) {
        auto entry = tools.Add(QStringLiteral("Job%1.mjf").arg(i), ToolKind::StateButton);
        entry->setGroup(QStringLiteral("WindowList"));
        window->Menu().Tools().Add(entry);
        general->Tools().Add(entry);
    }
    menuBar->Tools().Add(window);
    return toolbar;
}

qint32 windowMenuCount(const Toolbar::ToolBar &toolbar)
{
    // Counts the Window menu's entries: 5 fixed ones plus one per window-list entry.
    return toolbar.Tools().Item(QStringLiteral("ID_Window"))->Menu().Tools().Count();
}

} // namespace

class ToolbarLayout : public SettingsTest {
protected:
    QString layoutPath() const { return homePath(QStringLiteral("JobDef.Atb")); }
};

TEST_F(ToolbarLayout, WithoutALayoutFileNothingChanges)
{
    QFile::remove(layoutPath());
    auto toolbar = designerToolbar(3);
    const auto before = toolbar;
    cSettings().ToolbarInit(toolbar);
    // Only the pointer is compared: the same tool bar object must come back.
    EXPECT_EQ(toolbar, before);
    // With 3 window entries the menu keeps 5 + 3 = 8.
    EXPECT_EQ(windowMenuCount(*toolbar), 8);
    EXPECT_FALSE(QFile::exists(layoutPath()));
}

TEST_F(ToolbarLayout, WindowListEntriesOfASavedLayoutAreDropped)
{
    // A layout saved with three window entries and one saved with none must both load the same
    // way.
    for (int windows : {3, 0}) {
        SCOPED_TRACE(windows);
        cSettings().ToolBarSaveSettings(designerToolbar(windows));
        ASSERT_TRUE(QFile::exists(layoutPath()));

        auto toolbar = designerToolbar(0);
        // Disabling ID_New shows that the saved state, not the built one, wins.
        toolbar->Tools().Item(QStringLiteral("ID_New"))->setEnabled(false); // undone by the layout
        cSettings().ToolbarInit(toolbar);
        // Only the 5 fixed entries remain, and the collection holds the 8 tools of a bar without
        // windows.
        EXPECT_EQ(windowMenuCount(*toolbar), 5);
        EXPECT_EQ(toolbar->Tools().Count(), 8);
        for (const auto &tool : toolbar->Tools())
            EXPECT_NE(tool->group(), QStringLiteral("WindowList")) << tool->id().toStdString();
        // The General bar keeps ID_New alone.
        EXPECT_EQ(toolbar->FindBar(QStringLiteral("General"))->Tools().Count(), 1);
        EXPECT_TRUE(toolbar->Tools().Item(QStringLiteral("ID_New"))->enabled());
        // The count is 5, so index 5 being the separator means this lookup counts from 1.
        EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_Window"))->Menu().Tools().Item(qint16(5))->id(),
                  QStringLiteral("ID_WindowSeparator"));
    }
}

TEST_F(ToolbarLayout, TheLayoutIsSavedUnderTheApplicationFolder)
{
    QDir(home.path()).mkpath(QStringLiteral("App"));
    // This first save goes to the home, the fixture's application folder.
    cSettings().ToolBarSaveSettings(designerToolbar(1));
    writeSettings(QString::fromUtf8(fixtureSettings)
                      .replace(QStringLiteral("<Application><![CDATA[@HOME@]]>"),
                               QStringLiteral("<Application><![CDATA[@HOME@\\App]]>")));
    cSettings().ToolBarSaveSettings(designerToolbar(2));
    EXPECT_TRUE(QFile::exists(homePath(QStringLiteral("App/JobDef.Atb"))));
    auto toolbar = designerToolbar(0);
    cSettings().ToolbarInit(toolbar);
    EXPECT_EQ(windowMenuCount(*toolbar), 5);
}

TEST_F(ToolbarLayout, Errors)
{
    // A layout without the Window menu: the tool bar's error with the label; the layout stays loaded.
    auto withoutWindow = std::make_shared<Toolbar::ToolBar>();
    // This layout knows ID_File only, so the Window menu the designer bar needs is absent.
    withoutWindow->Tools().Add(QStringLiteral("ID_File"), ToolKind::Menu);
    cSettings().ToolBarSaveSettings(withoutWindow);
    auto toolbar = designerToolbar(2);
    Com::ComError error = errorOf([&] { cSettings().ToolbarInit(toolbar); });
    EXPECT_NE(error.number(), 0);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.ToolbarInit() ")));
    // The failed load still replaced the tools, leaving the single tool of the layout.
    EXPECT_EQ(toolbar->Tools().Count(), 1);

    // A layout file that is no layout: nothing of the tool bar changes.
    writeFile(layoutPath(), "<ToolBarLayout Version=\"1\"><Tools>");
    toolbar = designerToolbar(2);
    error = errorOf([&] { cSettings().ToolbarInit(toolbar); });
    EXPECT_TRUE(error.description().contains(layoutPath())) << error.description().toStdString();
    // The menu keeps its 5 + 2 entries, as built.
    EXPECT_EQ(windowMenuCount(*toolbar), 7);

    // No tool bar given.
    error = errorOf([] { cSettings().ToolBarSaveSettings(nullptr); });
    // A null tool bar gives error 91.
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.ToolBarSaveSettings() ")));

    // No application folder in the settings: nothing is saved.
    QFile::remove(layoutPath());
    // Settings with an empty Paths element give GetPathApplication's error beneath the save's, and
    // no file is written.
    writeSettings(QStringLiteral("<Settings><Paths/></Settings>"));
    error = errorOf([] { cSettings().ToolBarSaveSettings(designerToolbar(1)); });
    EXPECT_EQ(error.number(), 91);
    EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cSettings.GetPathApplication()  cSettings.ToolBarSaveSettings() ")));
    EXPECT_FALSE(QFile::exists(layoutPath()));
}
