#pragma once

#include <QString>

namespace Gorstel {
class cSynchronize;
}

// How the server contents window and its organizations view report what went wrong.
namespace Halvane::ServerReports {

// A failure the synchronization object keeps: its description, its source followed by the
// procedure's label, error number 0, the box shown and titled `title`.
void syncFailure(const Gorstel::cSynchronize &sync, const QString &label, const QString &title);

} // namespace Halvane::ServerReports
