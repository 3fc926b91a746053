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

Com::SlotGuard titledGuard(const QString &label, const QString &title, bool show)
{
    return Com::SlotGuard(label, [title, show](const Com::ComError &error, const QString &handler) {
        Com::ComError trapped = error;
        QString shownTitle = title;
        General::LogError(error.description(), error.source() + handler, trapped, QString(), shownTitle, show);
    });
}

} // namespace Halvane::ServerReports
