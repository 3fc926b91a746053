#include "designer/shell/cDocument.h"

#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"

namespace Halvane {

void cDocument::NoteFileEntries()
{
    m_fileEntries.clear();
    const DocumentObject object = GetObject();
    try {
        if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&object); job && *job) {
            for (const auto &record : (*job)->oJobServers()->GetServersAsCollection())
                m_fileEntries.insert(record->GetServerId(), record->GetJobId());
        } else if (const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&object);
                   catalog && *catalog) {
            for (const auto &record : (*catalog)->oCatalogServers()->GetServersAsCollection())
                m_fileEntries.insert(record->GetServerId(), record->GetCatalogId());
        }
    } catch (const Com::ComError &) {
        // A file without a list of records (or with one unreadable) records no entry; its
        // publication says what is missing.
        m_fileEntries.clear();
    }
}

} // namespace Halvane
