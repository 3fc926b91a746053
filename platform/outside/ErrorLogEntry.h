#pragma once

#include "platform/fs/Outcome.h"

#include <QDateTime>
#include <QString>

namespace Outside {

// The block a program appends to its error log after it has shown an error: " -- ERROR --",
// then tab-indented "DATE   : ", "NUMBER : ", "SOURCE : " (the error's source followed by the
// writing procedure's label, "  frmMain.ToolbarMainCtl_ToolClick() "), "DESCRIPTION: ", and 60
// "-", each line ended by CR LF.
// The date line gives the current local date and time in the system's short date form and
// "HH:mm:ss".
QString errorLogEntry(qint32 number, const QString &source, const QString &label, const QString &description);
// The same, dated `when`.
QString errorLogEntry(qint32 number, const QString &source, const QString &label, const QString &description,
                      const QDateTime &when);

// The running program's log: its file name with ".Log", in its folder.
QString programLogPath();

// Appends the entry to the log file (made when missing), on a line of its own. When that file
// cannot be written the entry goes to a log of the same name in the system folder; false when
// neither can be written. Programs share a log: it is only ever added to, so what a failed append
// wrote stays (a torn entry, which a reader of whole entries passes over).
[[nodiscard]] bool appendErrorLog(const QString &logPath, qint32 number, const QString &source,
                                  const QString &label, const QString &description);

// The same, each entry on disk (the log's data, and its name when it was made) before it returns;
// when it fails, the system's reason why it could not be written there nor in the system folder's
// log.
Fs::Outcome appendErrorLogDurably(const QString &logPath, qint32 number, const QString &source, const QString &label,
                                  const QString &description);

} // namespace Outside
