/*
 * Maps tool ids to handlers with optional enable rules, binds QActions (by objectName) and toolbar
 * tools to them, and runs handlers through a SlotGuard. A command must be added before anything
 * binds to it. After every run, all commands are shown again, so their enabled states follow
 * whatever the handler changed. With a rule, the rule decides and the tool is set from it; without
 * one, the tool's own state decides.
 */
#include "platform/commands/CommandTable.h"

#include "platform/com/RuntimeError.h"
#include "platform/toolbar/Tool.h"

#include <QAction>

namespace Commands {

namespace {

const QString errorSource = QStringLiteral("Commands");

} // namespace

CommandTable::CommandTable(Com::SlotGuard guard, QObject *parent)
    : QObject(parent), m_guard(std::move(guard))
{
}

void CommandTable::add(const QString &toolId, Handler handler, Rule rule)
{
    // Each tool id has one command. A second add raises 457 and leaves the first command in place.
    if (m_commands.contains(toolId)) {
        throw Com::ComError(Com::ErrKeyExists,
                            QStringLiteral("%1: the tool \"%2\" has a command already")
                                .arg(Com::runtimeErrorText(Com::ErrKeyExists), toolId),
                            errorSource);
    }
    // No tool and no actions until bind() attaches them.
    m_commands.insert(toolId, Command{std::move(handler), std::move(rule), nullptr, {}});
}

CommandTable::Command &CommandTable::commandOf(const QString &toolId)
{
    const auto it = m_commands.find(toolId);
    if (it == m_commands.end()) {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("%1: no command for the tool \"%2\"")
                                .arg(Com::runtimeErrorText(Com::ErrInvalidCall), toolId),
                            errorSource);
    }
    return *it;
}

bool CommandTable::isEnabled(const QString &toolId) const
{
    const auto it = m_commands.constFind(toolId);
    // An id with no command counts as disabled, without an error.
    return it != m_commands.constEnd() && mayRun(*it);
}

bool CommandTable::mayRun(const Command &command) const
{
    if (command.rule)
        return command.rule();
    // A command with neither a rule nor a tool may always run.
    return !command.tool || command.tool->enabled();
}

bool CommandTable::run(const QString &toolId)
{
    return run(toolId, m_guard);
}

bool CommandTable::run(const QString &toolId, const Com::SlotGuard &guard)
{
    const auto it = m_commands.constFind(toolId);
    // An unknown or disabled command returns false without running or refreshing.
    if (it == m_commands.constEnd() || !mayRun(*it))
        return false;
    // A copy: the handler may add commands, which moves the entries.
    const Handler handler = it->handler;
    const bool done = guard(handler);
    // Refreshes even after a failure, since the work done before the error stays done.
    refresh();
    return done;
}

void CommandTable::bind(QAction *action)
{
    const QString toolId = action->objectName();
    Command &command = commandOf(toolId);
    command.actions.append(action);
    // The lambda captures the id, not the entry, because later adds move the entries.
    connect(action, &QAction::triggered, this, [this, toolId] { run(toolId); });
    show(command);
}

void CommandTable::bind(const Toolbar::ToolPtr &tool)
{
    Command &command = commandOf(tool->id());
    command.tool = tool;
    show(command);
}

void CommandTable::refresh()
{
    for (const Command &command : std::as_const(m_commands))
        show(command);
}

void CommandTable::show(const Command &command) const
{
    const bool enabled = mayRun(command);
    // A tool is written only when a rule decides; without a rule the tool's own state is the
    // source, and the actions copy it.
    if (command.tool && command.rule)
        command.tool->setEnabled(enabled);
    for (QAction *action : command.actions) {
        if (action)
            action->setEnabled(enabled);
    }
}

} // namespace Commands
