#pragma once

#include "platform/com/ComError.h"
#include "platform/com/SlotGuard.h"
#include "platform/fs/Outcome.h"

#include <QString>

// How the designer reports errors: the error reporter of its handlers, and the start-up
// failure, which ends the program.
namespace Halvane {

// The source that the designer's own errors carry.
inline const QString DesignerSource = QStringLiteral("Halvane");

} // namespace Halvane

namespace Halvane::General {

// Hands a trapped error to the error logger (twice, modes 0 and 1, logging under the settings'
// application folder and the program's name) and, when `show` is true, shows it in a critical
// box titled `title`. An empty title is first replaced by the application title, which the
// caller's variable then holds. Never raises: when the settings cannot name the application
// folder the error goes to the program's own log.
void LogError(const QString &description, const QString &source, Com::ComError &error, const QString &extra,
              QString &title, bool show);
// The same for a handler's trap: the error's source followed by the handler's label, no extra
// text, the application title.
void LogError(const Com::ComError &error, const QString &label, bool show);

// LogError with no error number, no box, the application title, and the entry in the log on disk
// before it returns, or the reason why it could not be written there.
Fs::Outcome LogDurably(const QString &description, const QString &source);

// The text of LogError's box: "Error: " and the number, "Description: " and the description,
// "Source: " and the source, on lines ended by a carriage return.
QString logErrorText(qint32 number, const QString &description, const QString &source);

// The log base path of LogError: the settings' application folder, "\" and the program's file
// name without its extension.
QString logBasePath();

// The start-up failure: a critical box with "Error.", "Desc: " and "Source: " lines (CR LF),
// titled with the application title, then an entry in the program's error log (beside the
// program, or in the system folder when that folder cannot be written) whose source ends with
// "  General.Main() ".
void ReportStartupFailure(const Com::ComError &error);

// Names in the error log, without a box, each copy of a file's old content that a save in place
// which never ended left in the system folder (Fs::leftRecoveryCopies), with the file it was
// saving; a copy once named is not named again. Never raises.
void NameLeftRecoveryCopies();

// The trap of a handler that starts work: an error that leaves the work is reported through
// LogError with the handler's label, with its box when `show` is true, and ends the work there.
Com::SlotGuard guard(const QString &label, bool show);
// The same under a window's own title instead of the application title.
Com::SlotGuard guard(const QString &label, bool show, const QString &title);

} // namespace Halvane::General
