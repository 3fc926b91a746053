#pragma once

#include "platform/com/SlotGuard.h"

#include <QString>

namespace Gorstel {
class cSynchronize;
}

// How the server contents window and its organizations view report what went wrong.
namespace Halvane::ServerReports {

// A failure the synchronization object keeps: its description, its source followed by the
// procedure's label, error number 0, the box shown and titled `title`.
void syncFailure(const Gorstel::cSynchronize &sync, const QString &label, const QString &title);

// The trap of a handler whose errors are reported with `title` (the window's caption) instead of
// the application title: the error's source followed by the label, no extra text.
Com::SlotGuard titledGuard(const QString &label, const QString &title, bool show);

} // namespace Halvane::ServerReports
