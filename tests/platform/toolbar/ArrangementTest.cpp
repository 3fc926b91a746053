#include "platform/toolbar/Arrangement.h"
#include "platform/toolbar/ToolBar.h"

#include <gtest/gtest.h>

using namespace Toolbar;

namespace {

QString ids(const ToolList &list)
{
    QStringList result;
    for (const ToolPtr &tool : list)
        result.append(tool->id());
    return result.join(QLatin1Char(','));
}

// A File menu (a, sep, b) on the menu bar, and a bar "General" with a and b.
std::unique_ptr<ToolBar> program()
{
    auto toolbar = std::make_unique<ToolBar>();
    ToolCollection &tools = toolbar->Tools();
    auto file = tools.Add(QStringLiteral("File"), ToolKind::Menu, QStringLiteral("&File"));
    auto separator = tools.Add(QStringLiteral("sep"), ToolKind::Separator);
    auto a = tools.Add(QStringLiteral("a"), ToolKind::Button, QStringLiteral("A"));
    auto b = tools.Add(QStringLiteral("b"), ToolKind::Button, QStringLiteral("B"));
    for (const ToolPtr &tool : {a, separator, b})
        file->Menu().Tools().Add(tool);
    toolbar->AddBar(QStringLiteral("Menu Bar"), true)->Tools().Add(file);
    auto general = toolbar->AddBar(QStringLiteral("General"));
    general->Tools().Add(a);
    general->Tools().Add(b);
    return toolbar;
}

} // namespace

TEST(Arrangement, TheStoredPlacesApplyToTheProgramsOwnTools)
{
    auto target = program();
    const ToolPtr a = target->Tools().Item(QStringLiteral("a"));
    a->setEnabled(false);

    // Stored by an older run: b before a, a tool that is gone, "b" as a menu (another kind),
    // the General bar on the left and hidden, and a bar of its own.
    ToolBar stored;
    ToolCollection &tools = stored.Tools();
    auto file = tools.Add(QStringLiteral("File"), ToolKind::Menu, QStringLiteral("Stored caption"));
    auto gone = tools.Add(QStringLiteral("gone"), ToolKind::Button);
    auto storedA = tools.Add(QStringLiteral("a"), ToolKind::Button);
    storedA->setEnabled(true);
    file->Menu().Tools().Add(gone);
    file->Menu().Tools().Add(storedA);
    auto general = stored.AddBar(QStringLiteral("General"));
    general->setArea(DockArea::Left);
    general->setRow(2);
    general->setVisible(false);
    general->Tools().Add(tools.Add(QStringLiteral("b"), ToolKind::Menu));
    general->Tools().Add(storedA);
    stored.AddBar(QStringLiteral("Extra"))->Tools().Add(storedA);

    applyArrangement(*target, stored);

    EXPECT_EQ(ids(target->Tools().Item(QStringLiteral("File"))->Menu().Tools()), QStringLiteral("a,sep,b"));
    const auto bar = target->FindBar(QStringLiteral("General"));
    EXPECT_EQ(ids(bar->Tools()), QStringLiteral("a,b"));
    EXPECT_EQ(bar->area(), DockArea::Left);
    EXPECT_EQ(bar->row(), 2);
    EXPECT_FALSE(bar->visible());
    ASSERT_TRUE(target->FindBar(QStringLiteral("Extra")));
    EXPECT_EQ(target->FindBar(QStringLiteral("Extra"))->Tools().Item(qint16(1)), a);

    // The tools are the program's: same objects, own state, nothing added or dropped.
    EXPECT_EQ(target->Tools().Item(QStringLiteral("a")), a);
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(target->Tools().Item(QStringLiteral("File"))->caption(), QStringLiteral("&File"));
    EXPECT_FALSE(target->Tools().Exists(QStringLiteral("gone")));
    EXPECT_EQ(target->Tools().Count(), 4);
}

TEST(Arrangement, AnEmptyStoreChangesNothing)
{
    auto target = program();
    applyArrangement(*target, ToolBar());
    EXPECT_EQ(ids(target->Tools().Item(QStringLiteral("File"))->Menu().Tools()), QStringLiteral("a,sep,b"));
    EXPECT_EQ(ids(target->FindBar(QStringLiteral("General"))->Tools()), QStringLiteral("a,b"));
    EXPECT_EQ(target->Bars().size(), 2);
}
