#pragma once

#include "platform/com/SlotGuard.h"

#include <QString>

// Ready reporters for a slot guard: a box through the Prompts in use, an entry in an error log
// file, or both.
namespace Outside {

// The critical box's text: "Error.", "Desc: " and the description, "Source: " and the source as
// the error reached the handler, joined by CR LF.
QString errorBoxText(const Com::ComError &error);

// The critical box, titled `title`.
Com::ErrorReporter reportInBox(QString title);
// The entry of errorLogEntry appended to the log file, its source followed by the handler's label.
Com::ErrorReporter reportInLog(QString logPath);
// The box, then the entry.
Com::ErrorReporter reportInBoxAndLog(QString title, QString logPath);

} // namespace Outside
