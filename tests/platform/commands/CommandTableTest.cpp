#include "platform/commands/CommandTable.h"
#include "platform/toolbar/Tool.h"
#include "tests/support/ComErrorTesting.h"

#include <QAction>
#include <gtest/gtest.h>

using Commands::CommandTable;
using TestSupport::errorOf;

namespace {

// A table whose guard notes the reported errors as "number label".
class CommandTableTest : public ::testing::Test {
protected:
    CommandTable table{Com::SlotGuard(QStringLiteral(" frm.Tool_Click() "), [this](const Com::ComError &error, const QString &label) {
        reports.append(QString::number(error.number()) + label);
    })};
    QStringList reports;
    QStringList ran;
    bool open = false;

    void addNoting(const QString &id, CommandTable::Rule rule = {})
    {
        table.add(id, [this, id] { ran.append(id); }, std::move(rule));
    }

    static std::unique_ptr<QAction> actionFor(const QString &id)
    {
        auto action = std::make_unique<QAction>();
        action->setObjectName(id);
        return action;
    }
};

} // namespace

TEST_F(CommandTableTest, ACommandRunsOnlyWhileItsRuleHolds)
{
    addNoting(QStringLiteral("ID_New"));
    addNoting(QStringLiteral("ID_Save"), [this] { return open; });

    EXPECT_TRUE(table.run(QStringLiteral("ID_New")));
    EXPECT_FALSE(table.run(QStringLiteral("ID_Save")));
    EXPECT_FALSE(table.run(QStringLiteral("ID_Unknown")));
    EXPECT_FALSE(table.isEnabled(QStringLiteral("ID_Save")));
    open = true;
    EXPECT_TRUE(table.isEnabled(QStringLiteral("ID_Save")));
    EXPECT_TRUE(table.run(QStringLiteral("ID_Save")));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ID_New"), QStringLiteral("ID_Save")}));
    EXPECT_TRUE(reports.isEmpty());

    EXPECT_EQ(errorOf([&] { addNoting(QStringLiteral("ID_New")); }).number(), 457);
}

TEST_F(CommandTableTest, AHandlerErrorGoesToTheGuardAndTheActionsAreRefreshed)
{
    table.add(QStringLiteral("ID_Open"), [this] {
        open = true;
        throw Com::ComError(53, QStringLiteral("File not found"));
    });
    addNoting(QStringLiteral("ID_Close"), [this] { return open; });
    const auto close = actionFor(QStringLiteral("ID_Close"));
    table.bind(close.get());
    EXPECT_FALSE(close->isEnabled());

    EXPECT_FALSE(table.run(QStringLiteral("ID_Open")));
    EXPECT_EQ(reports, QStringList{QStringLiteral("53 frm.Tool_Click() ")});
    // What the command did before it failed stays done, and the actions show it.
    EXPECT_TRUE(close->isEnabled());
}

TEST_F(CommandTableTest, BoundActionsRunTheirCommandAndFollowTheRule)
{
    addNoting(QStringLiteral("ID_Delete"), [this] { return open; });
    const auto remove = actionFor(QStringLiteral("ID_Delete"));
    table.bind(remove.get());

    remove->trigger();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    open = true;
    table.refresh();
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(ran, QStringList{QStringLiteral("ID_Delete")});

    const auto stray = actionFor(QStringLiteral("ID_Stray"));
    EXPECT_EQ(errorOf([&] { table.bind(stray.get()); }).number(), 5);
}

TEST_F(CommandTableTest, ActionsOfAToolFollowTheToolBarModel)
{
    auto check = std::make_shared<Toolbar::Tool>(QStringLiteral("ID_Grid"), Toolbar::ToolKind::StateButton,
                                                 QStringLiteral("Grid"));
    auto menu = std::make_shared<Toolbar::Tool>(QStringLiteral("ID_View"), Toolbar::ToolKind::Menu, QStringLiteral("&View"));
    addNoting(QStringLiteral("ID_Grid"), [this] { return open; });
    QAction shown;
    QAction menuAction;
    table.bind(&shown, check);
    table.bind(&menuAction, menu);
    EXPECT_EQ(shown.objectName(), QStringLiteral("ID_Grid"));
    EXPECT_EQ(shown.text(), QStringLiteral("Grid"));
    EXPECT_TRUE(shown.isCheckable());
    EXPECT_FALSE(shown.isEnabled());

    open = true;
    table.refresh();
    EXPECT_TRUE(shown.isEnabled());
    check->setCaption(QStringLiteral("Show grid"));
    check->setChecked(true);
    check->setVisible(false);
    EXPECT_EQ(shown.text(), QStringLiteral("Show grid"));
    EXPECT_TRUE(shown.isChecked());
    EXPECT_FALSE(shown.isVisible());
    check->setVisible(true);

    // A tool switched off in the model stays off whatever its rule says.
    check->setEnabled(false);
    EXPECT_FALSE(shown.isEnabled());
    EXPECT_FALSE(table.run(QStringLiteral("ID_Grid")));
    check->setEnabled(true);
    EXPECT_TRUE(shown.isEnabled());

    // A click on the action checks the tool, then runs the command.
    shown.trigger();
    EXPECT_FALSE(check->checked());
    EXPECT_EQ(ran, QStringList{QStringLiteral("ID_Grid")});

    // A tool without a command is shown and runs nothing.
    EXPECT_EQ(menuAction.text(), QStringLiteral("&View"));
    EXPECT_TRUE(menuAction.isEnabled());
    menu->setEnabled(false);
    EXPECT_FALSE(menuAction.isEnabled());
    EXPECT_FALSE(table.run(QStringLiteral("ID_View")));
}

TEST(Tool, TellsOfAChangeOnlyWhenAValueIsNew)
{
    Toolbar::Tool tool(QStringLiteral("ID_A"), Toolbar::ToolKind::Button, QStringLiteral("A"));
    int changes = 0;
    QObject::connect(&tool, &Toolbar::Tool::changed, [&] { ++changes; });
    tool.setCaption(QStringLiteral("A"));
    tool.setEnabled(true);
    tool.setVisible(true);
    tool.setChecked(false);
    EXPECT_EQ(changes, 0);
    tool.setCaption(QStringLiteral("B"));
    tool.setEnabled(false);
    tool.setVisible(false);
    tool.setChecked(true);
    EXPECT_EQ(changes, 4);
}
