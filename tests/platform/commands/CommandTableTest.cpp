/*
 * Tests CommandTable, which maps command ids to handlers, each with an optional rule. run(id)
 * returns true only when the id is known, its rule holds (or, without a rule, its bound tool is
 * enabled) and the handler ends without error. Handler errors go to the table's SlotGuard, or to a
 * guard passed to run. bind attaches a QAction, matched by its object name, or a toolbar Tool to
 * its command and sets its enabled state from the rule at once. refresh applies the rules again
 * after state changes.
 */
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
    // Reports are the error number followed by the label; the label's leading blank gives "53
    // frm.Tool_Click() ".
    CommandTable table{Com::SlotGuard(QStringLiteral(" frm.Tool_Click() "), [this](const Com::ComError &error, const QString &label) {
        reports.append(QString::number(error.number()) + label);
    })};
    QStringList reports;
    QStringList ran;
    // The state that every rule in these tests reads; a test flips it to open or close its
    // commands.
    bool open = false;

    // An empty rule means no rule, so the command runs unless a bound tool disables it.
    void addNoting(const QString &id, CommandTable::Rule rule = {})
    {
        // The id is captured by value so each handler notes its own id.
        table.add(id, [this, id] { ran.append(id); }, std::move(rule));
    }

    // The object name is the id by which bind finds the action's command.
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
    // An unknown id only returns false; nothing is reported, as the empty reports confirm.
    EXPECT_FALSE(table.run(QStringLiteral("ID_Unknown")));
    EXPECT_FALSE(table.isEnabled(QStringLiteral("ID_Save")));
    open = true;
    EXPECT_TRUE(table.isEnabled(QStringLiteral("ID_Save")));
    EXPECT_TRUE(table.run(QStringLiteral("ID_Save")));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ID_New"), QStringLiteral("ID_Save")}));
    EXPECT_TRUE(reports.isEmpty());

    // Adding an id twice raises ComError 457 rather than replacing the first handler.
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
    // Binding applies the rule at once, so the action starts disabled while open is false.
    table.bind(close.get());
    EXPECT_FALSE(close->isEnabled());

    // The handler throws, so run returns false and the table's own guard reports the error.
    EXPECT_FALSE(table.run(QStringLiteral("ID_Open")));
    EXPECT_EQ(reports, QStringList{QStringLiteral("53 frm.Tool_Click() ")});
    // What the command did before it failed stays done, and the actions show it.
    EXPECT_TRUE(close->isEnabled());
}

// A key or a double click runs the command under its own label, and only while the rule holds.
TEST_F(CommandTableTest, AnotherPathRunsTheCommandUnderItsOwnGuard)
{
    // Its rule is false at first, so the first run neither calls the handler nor reports.
    table.add(QStringLiteral("ID_Delete"), [] { throw Com::ComError(91, QStringLiteral("Object not set")); },
              [this] { return open; });
    const Com::SlotGuard key(QStringLiteral(" frm.List_KeyDown() "), [this](const Com::ComError &error, const QString &label) {
        reports.append(QString::number(error.number()) + label);
    });

    // The guard given to run takes the place of the table's, so the report carries the key's
    // label.
    EXPECT_FALSE(table.run(QStringLiteral("ID_Delete"), key));
    EXPECT_TRUE(reports.isEmpty());
    open = true;
    EXPECT_FALSE(table.run(QStringLiteral("ID_Delete"), key));
    EXPECT_EQ(reports, QStringList{QStringLiteral("91 frm.List_KeyDown() ")});
}

TEST_F(CommandTableTest, BoundActionsRunTheirCommandAndFollowTheRule)
{
    addNoting(QStringLiteral("ID_Delete"), [this] { return open; });
    const auto remove = actionFor(QStringLiteral("ID_Delete"));
    table.bind(remove.get());

    // A disabled QAction ignores trigger, so the handler does not run.
    remove->trigger();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    open = true;
    // Changing open alone leaves the action as it was; refresh is what re-applies the rule.
    table.refresh();
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(ran, QStringList{QStringLiteral("ID_Delete")});

    const auto stray = actionFor(QStringLiteral("ID_Stray"));
    // Binding an action whose id has no command raises ComError 5.
    EXPECT_EQ(errorOf([&] { table.bind(stray.get()); }).number(), 5);
}

TEST_F(CommandTableTest, ARuleSetsItsToolInTheToolBarModel)
{
    auto grid = std::make_shared<Toolbar::Tool>(QStringLiteral("ID_Grid"), Toolbar::ToolKind::StateButton,
                                                QStringLiteral("Grid"));
    auto print = std::make_shared<Toolbar::Tool>(QStringLiteral("ID_Print"), Toolbar::ToolKind::Button,
                                                 QStringLiteral("Print"));
    addNoting(QStringLiteral("ID_Grid"), [this] { return open; });
    addNoting(QStringLiteral("ID_Print"));
    int gridChanges = 0;
    QObject::connect(grid.get(), &Toolbar::Tool::changed, [&] { ++gridChanges; });
    // Binding sets the tool's enabled state from the rule, which emits exactly one changed signal.
    table.bind(grid);
    table.bind(print);
    EXPECT_FALSE(grid->enabled());
    EXPECT_EQ(gridChanges, 1);

    open = true;
    table.refresh();
    EXPECT_TRUE(grid->enabled());
    EXPECT_TRUE(table.run(QStringLiteral("ID_Grid")));

    // Without a rule the model's own state decides.
    print->setEnabled(false);
    // Without a rule, the tool's own enabled state decides both isEnabled and run.
    EXPECT_FALSE(table.isEnabled(QStringLiteral("ID_Print")));
    EXPECT_FALSE(table.run(QStringLiteral("ID_Print")));
    // A refused run leaves the tool's state as it was.
    EXPECT_FALSE(print->enabled());
    print->setEnabled(true);
    EXPECT_TRUE(table.run(QStringLiteral("ID_Print")));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ID_Grid"), QStringLiteral("ID_Print")}));

    const auto stray = std::make_shared<Toolbar::Tool>(QStringLiteral("ID_Stray"), Toolbar::ToolKind::Button);
    // As with actions, a tool with an unknown id raises ComError 5.
    EXPECT_EQ(errorOf([&] { table.bind(stray); }).number(), 5);
}

// Setters given the value a Tool already holds emit no changed signal; each new value emits
// exactly one.
TEST(Tool, TellsOfAChangeOnlyWhenAValueIsNew)
{
    Toolbar::Tool tool(QStringLiteral("ID_A"), Toolbar::ToolKind::Button, QStringLiteral("A"));
    int changes = 0;
    QObject::connect(&tool, &Toolbar::Tool::changed, [&] { ++changes; });
    tool.setCaption(QStringLiteral("A"));
    tool.setEnabled(true);
    tool.setVisible(true);
    tool.setChecked(false);
    tool.setText(QString());
    EXPECT_EQ(changes, 0);
    tool.setCaption(QStringLiteral("B"));
    tool.setDescription(QStringLiteral("Does B"));
    tool.setEnabled(false);
    tool.setVisible(false);
    tool.setChecked(true);
    tool.setText(QStringLiteral("b"));
    tool.setItems({QStringLiteral("b")});
    // Seven new values are set (caption, description, enabled, visible, checked, text, items), so
    // seven signals are emitted.
    EXPECT_EQ(changes, 7);
}
