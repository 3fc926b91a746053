/*
 * Keeps this run's command line in one function-local string, and turns the program's arguments
 * into one document path, resolved against a folder when it is relative.
 */
#include "designer/shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace Halvane::General {

namespace {

QString &command()
{
    static QString value;
    return value;
}

} // namespace

QString commandLineOf(const QStringList &arguments, const QString &currentFolder)
{
    // Arguments "my" and "job.mjf" join to "my job.mjf", which is read as a single path.
    const QString line = arguments.join(QLatin1Char(' '));
    if (line.trimmed().isEmpty() || !QFileInfo(line).isRelative())
        return line;
    return QDir(currentFolder).filePath(line);
}

QString Command()
{
    return command();
}

void SetCommand(const QString &commandLine)
{
    command() = commandLine;
}

} // namespace Halvane::General
