#pragma once

#include "tests/layering/Layering.h"

#include <QList>
#include <QString>
#include <QStringList>

// The command rule of the windows' sources: commands go through a command table, never a chain
// of tool-ID comparisons, and handlers run through the slot guard, never a catch of their own.
namespace Layering {

// A catch that the rule lets stand: in `function` of `file` (relative to the source root).
struct CatchAllowance {
    QString file;
    QString function;
};

// Lines "<file> <function>: <reason>"; "#" starts a comment. Raises std::runtime_error naming
// the file and line of a line it cannot read, or of one without a reason.
QList<CatchAllowance> readCatchAllowances(const QString &path);

// The breaches of one source text:
// - a function that compares tool IDs ("ID_…" texts, or names ending in "Tool") in two or more
//   if conditions, or switches on a tool ID;
// - a catch in a handler (a function named "<control>_<Event>", or a function given to connect),
//   or a catch block that reports the error itself (ShowError, LogError, MsgBox, RecordError);
//   unless its function is allowed.
QList<Violation> checkWindowSource(const QString &file, const QString &text,
                                   const QList<CatchAllowance> &allowances);

// checkWindowSource for every .h and .cpp file under the folders of the source root.
QList<Violation> checkWindowRules(const QString &root, const QStringList &folders,
                                  const QList<CatchAllowance> &allowances);

} // namespace Layering
