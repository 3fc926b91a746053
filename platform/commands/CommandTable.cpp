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
    Command &command = m_commands[toolId];
    if (command.handler) {
        throw Com::ComError(Com::ErrKeyExists,
                            QStringLiteral("%1: the tool \"%2\" has a command already")
                                .arg(Com::runtimeErrorText(Com::ErrKeyExists), toolId),
                            errorSource);
    }
    command.handler = std::move(handler);
    command.rule = std::move(rule);
    show(command);
}

bool CommandTable::isEnabled(const QString &toolId) const
{
    const auto it = m_commands.constFind(toolId);
    return it != m_commands.constEnd() && it->handler && mayRun(*it);
}

bool CommandTable::mayRun(const Command &command) const
{
    if (command.tool && !command.tool->enabled())
        return false;
    return !command.rule || command.rule();
}

bool CommandTable::run(const QString &toolId)
{
    const auto it = m_commands.constFind(toolId);
    if (it == m_commands.constEnd() || !it->handler || !mayRun(*it))
        return false;
    // A copy: the handler may add commands, which moves the entries.
    const Handler handler = it->handler;
    const bool done = m_guard(handler);
    refresh();
    return done;
}

void CommandTable::bind(QAction *action)
{
    const QString toolId = action->objectName();
    const auto it = m_commands.find(toolId);
    if (it == m_commands.end() || !it->handler) {
        throw Com::ComError(Com::ErrInvalidCall,
                            QStringLiteral("%1: no command for the tool \"%2\"")
                                .arg(Com::runtimeErrorText(Com::ErrInvalidCall), toolId),
                            errorSource);
    }
    it->actions.append(action);
    connectAction(action, toolId);
    show(*it);
}

void CommandTable::bind(QAction *action, const Toolbar::ToolPtr &tool)
{
    const QString toolId = tool->id();
    if (action->objectName().isEmpty())
        action->setObjectName(toolId);
    Command &command = m_commands[toolId];
    command.tool = tool;
    command.actions.append(action);
    action->setCheckable(tool->kind() == Toolbar::ToolKind::StateButton);
    connectAction(action, toolId);
    connect(tool.get(), &Toolbar::Tool::changed, this, [this, toolId] { show(m_commands[toolId]); });
    connect(action, &QAction::toggled, tool.get(), &Toolbar::Tool::setChecked);
    show(command);
}

void CommandTable::connectAction(QAction *action, const QString &toolId)
{
    connect(action, &QAction::triggered, this, [this, toolId] { run(toolId); });
}

void CommandTable::refresh()
{
    for (const Command &command : std::as_const(m_commands))
        show(command);
}

void CommandTable::show(const Command &command) const
{
    const bool enabled = mayRun(command) && (command.handler || command.tool);
    for (QAction *action : command.actions) {
        if (!action)
            continue;
        if (command.tool) {
            action->setText(command.tool->caption());
            action->setVisible(command.tool->visible());
            action->setChecked(command.tool->checked());
        }
        action->setEnabled(enabled);
    }
}

} // namespace Commands
