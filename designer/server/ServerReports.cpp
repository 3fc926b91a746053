/*
 * Reports a synchronization object's stored failure through the shared error log, appending the
 * caller's label to its source, with error number 0 and the box shown.
 */
#include "designer/server/ServerReports.h"

#include "designer/shell/ErrorReport.h"
#include "sync/client/cSynchronize.h"

namespace Halvane::ServerReports {

void syncFailure(const Gorstel::cSynchronize &sync, const QString &label, const QString &title)
{
    Com::ComError none(0, QString());
    QString shownTitle = title;
    General::LogError(sync.GetErrorDescription(), sync.GetErrorSource() + label, none, QString(), shownTitle, true);
}

} // namespace Halvane::ServerReports
