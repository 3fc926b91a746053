/*
 * Builds the designer's main toolbar with MainToolbar::make and checks it in two ways. The first
 * test flattens the menu bar, each top-level menu and the general bar into text through describe,
 * so order, separators and captions are compared as one string, and it checks which tools are
 * visible. The second applies ToolStates to a fresh toolbar for each case and checks which tools
 * end up enabled. Both tests reach tools only through Tools().Item by id, so renaming an id in the
 * toolbar breaks them.
 */
#include "designer/shell/MainToolbar.h"
#include "designer/shell/ToolStates.h"

#include <gtest/gtest.h>

using namespace Halvane;
using Toolbar::ToolKind;

namespace {

// A list as "ID (caption)" entries, "-" for a separator.
QString describe(const Toolbar::ToolList &list)
{
    QStringList entries;
    for (const Toolbar::ToolPtr &tool : list) {
        // A separator prints as "-" whatever its id or caption, so two separators in a row read
        // "-, -". Every other tool prints its id and then its caption in parentheses, with the
        // accelerator ampersand kept.
        entries.append(tool->kind() == ToolKind::Separator ? QStringLiteral("-")
                                                            : tool->id() + QStringLiteral(" (") + tool->caption() + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(", "));
}

} // namespace

TEST(MainToolbar, MenusAndBarsHoldEveryToolInOrder)
{
    const auto toolbar = MainToolbar::make();
    const auto menuBar = toolbar->FindBar(MainToolbar::MenuBar);
    ASSERT_TRUE(menuBar && menuBar->isMenuBar());
    EXPECT_EQ(describe(menuBar->Tools()),
              QStringLiteral("ID_File (&File), ID_Jobs (&Jobs), ID_Tools (&Tools), ID_Window (&Window), ID_Help (Help)"));
    // Looks up the top-level tool by id in the toolbar's full tool list, not on the bar, and
    // flattens the tools of its attached menu.
    const auto menu = [&](const char *id) { return describe(toolbar->Tools().Item(QLatin1String(id))->Menu().Tools()); };
    EXPECT_EQ(menu("ID_File"),
              QStringLiteral("ID_New (New), ID_Open (Open), ID_Close (Close), ID_CloseAll (Close All), -, ID_Save (Save), "
                             "ID_SaveAs (Save As ...), ID_SaveAll (Save All), -, ID_MRU1 (MRU1), ID_MRU2 (MRU2), "
                             "ID_MRU3 (MRU3), ID_MRU4 (MRU4), -, ID_Exit (Exit)"));
    EXPECT_EQ(menu("ID_Jobs"), QStringLiteral("ID_Connect (Connect), ID_Manage (Manage), ID_Synchronize (Synchronize), "
                                              "ID_ObjectProperties (Object Properties)"));
    EXPECT_EQ(menu("ID_Tools"),
              QStringLiteral("ID_Options (Options), ID_DocumentationLanguages (Documentation Languages)"));
    EXPECT_EQ(menu("ID_Window"), QStringLiteral("ID_ArrangeIcons (Arrange Icons), ID_Cascade (Cascade), "
                                                "ID_TileHorizontally (Tile Horizontally), ID_TileVertically (TileVertically)"));
    EXPECT_EQ(menu("ID_Help"), QStringLiteral("ID_About (About)"));

    EXPECT_EQ(describe(toolbar->FindBar(MainToolbar::GeneralBar)->Tools()),
              QStringLiteral("ID_New (New), ID_Open (Open), ID_Save (Save), ID_SaveAll (Save All), -, ID_Connect (Connect), "
                             "ID_Manage (Manage), ID_Synchronize (Synchronize), -, ID_Options (Options), "
                             "ID_DocumentationLanguages (Documentation Languages)"));

    // On no bar; the recent-files tools hidden until the list fills them.
    EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_Catalog"))->caption(), QStringLiteral("Catalog ..."));
    EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_View"))->kind(), ToolKind::Menu);
    // Every tool in the full list must be visible except those whose id starts with ID_MRU. So
    // ID_MRU1 to ID_MRU4 start hidden, while ID_Catalog, which is on no bar, stays visible.
    for (const Toolbar::ToolPtr &tool : toolbar->Tools())
        EXPECT_EQ(tool->visible(), !tool->id().startsWith(QLatin1String("ID_MRU"))) << tool->id().toStdString();
}

TEST(ToolStates, DocumentAndServerToolsFollowTheirRules)
{
    const QStringList others = {QStringLiteral("ID_New"), QStringLiteral("ID_Open"), QStringLiteral("ID_Connect"),
                                QStringLiteral("ID_Options"), QStringLiteral("ID_About")};
    // Each row gives status, connected and documentOpen, then the expected enabled state of
    // ID_Manage and ID_Synchronize. Traced over the rows, Manage follows connected alone and
    // Synchronize needs both connected and documentOpen; for example, the row true, true, false
    // gives Manage on and Synchronize off. Status moves only the document tools.
    const struct {
        bool status;
        bool connected;
        bool documentOpen;
        bool manage;
        bool synchronize;
    } cases[] = {
        {false, false, false, false, false}, {true, false, true, false, false}, {false, true, false, true, false},
        {true, true, true, true, true},      {true, true, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << c.connected << c.documentOpen);
        // A fresh toolbar for each row, so states set by an earlier row cannot carry into the
        // next.
        const auto toolbar = MainToolbar::make();
        ToolStates::setDocumentTools(*toolbar, c.status);
        ToolStates::setConnectTools(*toolbar, c.connected, c.documentOpen);
        for (const QString &id : ToolStates::documentTools())
            EXPECT_EQ(toolbar->Tools().Item(id)->enabled(), c.status) << id.toStdString();
        EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_Manage"))->enabled(), c.manage);
        EXPECT_EQ(toolbar->Tools().Item(QStringLiteral("ID_Synchronize"))->enabled(), c.synchronize);
        for (const QString &id : others)
            EXPECT_TRUE(toolbar->Tools().Item(id)->enabled()) << id.toStdString();
    }
    // Pins the document tool list at 9 ids, so the loop above cannot pass by checking an empty
    // list.
    EXPECT_EQ(ToolStates::documentTools().size(), 9);
}
