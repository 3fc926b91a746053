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
// may run. A command whose rule does not hold does nothing and says nothing. Every handler runs
// through the window's slot guard.
//
// A window that makes its own actions binds them (bind(action)): a triggered action runs its
// command, and each action is enabled exactly while its command may run. A window whose tools
// come from a tool-bar model binds the model's tools (bind(tool)) and lets the tool-bar view
// show them: a rule then sets its tool's enabled state, and the view follows the model.
class CommandTable : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    explicit CommandTable(Com::SlotGuard guard, QObject *parent = nullptr);

    // The command of a tool; without a rule it may always run. 457 when the ID has one already.
    void add(const QString &toolId, Handler handler, Rule rule = {});
    bool contains(const QString &toolId) const { return m_commands.contains(toolId); }
    // Whether the command may run now: its rule holds, or, without a rule, its bound tool is
    // switched on. False for an ID without a command.
    bool isEnabled(const QString &toolId) const;

    // Runs the command when it may run, then refreshes. True when it ran without error.
    bool run(const QString &toolId);
    // The same, for a key, a double click or a drop that starts the command: its error goes to
    // that path's own guard, under its own label.
    bool run(const QString &toolId, const Com::SlotGuard &guard);

    // Binds an action whose objectName is its tool ID. 5 when the ID has no command.
    void bind(QAction *action);
    // Binds a tool of a tool-bar model to the command of its ID (5 when there is none): the
    // command's rule owns the tool's enabled state; without a rule, the tool's state says
    // whether the command may run.
    void bind(const Toolbar::ToolPtr &tool);

    // Asks every rule again, after a change that a rule looks at (a selection, an opened
    // document); bound actions and tools follow.
    void refresh();

private:
    struct Command {
        Handler handler;
        Rule rule;
        Toolbar::ToolPtr tool;
        QList<QPointer<QAction>> actions;
    };

    Command &commandOf(const QString &toolId);
    bool mayRun(const Command &command) const;
    void show(const Command &command) const;

    Com::SlotGuard m_guard;
    QHash<QString, Command> m_commands;
};

} // namespace Commands
