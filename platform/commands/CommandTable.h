#pragma once

#include "platform/com/SlotGuard.h"
#include "platform/toolbar/ToolList.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;

namespace Commands {

// A window's commands, one per tool ID: the handler that runs it and the rule that says when it
// may run. The window binds its actions to the table; a triggered action runs its command, and
// each action is enabled exactly while its command may run. A command whose rule does not hold
// does nothing and says nothing. Every handler runs through the window's slot guard.
class CommandTable : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    explicit CommandTable(Com::SlotGuard guard, QObject *parent = nullptr);

    // The command of a tool; without a rule it may always run. 457 when the ID has one already.
    void add(const QString &toolId, Handler handler, Rule rule = {});
    bool contains(const QString &toolId) const { return m_commands.contains(toolId); }
    // Whether the command may run now: its rule holds and no tool it is bound to is switched off.
    // False for an ID without a command.
    bool isEnabled(const QString &toolId) const;

    // Runs the command when it may run, then refreshes the actions. True when it ran without error.
    bool run(const QString &toolId);

    // Binds an action whose objectName is its tool ID. 5 when the ID has no command.
    void bind(QAction *action);
    // Binds an action that shows a tool of a tool-bar model: the action follows the tool's caption,
    // visibility, checked state and enabled state as the model changes them (a tool switched off
    // stays off whatever its rule), and a check made on the action goes back to the tool. A tool
    // without a command (a menu) is shown the same way; triggering it runs nothing.
    void bind(QAction *action, const Toolbar::ToolPtr &tool);

    // Asks every rule again, after a change that a rule looks at (a selection, an opened document).
    void refresh();

private:
    // A tool's entry: its command (none for a tool that only shows) and what shows it.
    struct Command {
        Handler handler;
        Rule rule;
        Toolbar::ToolPtr tool;
        QList<QPointer<QAction>> actions;
    };

    bool mayRun(const Command &command) const;
    void connectAction(QAction *action, const QString &toolId);
    void show(const Command &command) const;

    Com::SlotGuard m_guard;
    QHash<QString, Command> m_commands;
};

} // namespace Commands
