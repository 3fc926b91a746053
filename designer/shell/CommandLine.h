#pragma once

#include <QString>
#include <QStringList>

namespace Halvane::General {

// The designer's command line: the program's arguments joined by single blanks, the whole of it
// one document path. A relative path is taken from `currentFolder`, so that "halvane job.mjf"
// opens the job of the folder the user is in; a blank command line stays as it is.
QString commandLineOf(const QStringList &arguments, const QString &currentFolder);

// The command line of this run (empty until set by the program's entry).
QString Command();
void SetCommand(const QString &commandLine);

} // namespace Halvane::General
