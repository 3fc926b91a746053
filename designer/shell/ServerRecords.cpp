#include "designer/shell/ServerRecords.h"

#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"
#include "platform/xml/Dom.h"

namespace Halvane::General {

qint32 EntryIdOf(const Castowe::cJobServer &record)
{
    return record.GetJobId();
}

qint32 EntryIdOf(const Castowe::cCatalogServer &record)
{
    return record.GetCatalogId();
}

bool IsCatalog(const Xml::Node &root)
{
    return root.nodeName() == QLatin1String("Catalog");
}

QString KindName(bool catalog)
{
    return catalog ? QStringLiteral("catalog") : QStringLiteral("job");
}

QString KindOf(const Xml::Node &root)
{
    return KindName(IsCatalog(root));
}

namespace {

// The records of `servers` (one for `url` when given), read into `read`, then the description of
// `entry`.
template <class Entry, class Servers>
void readInto(ServerRecords &read, const Entry &entry, const Servers &servers, const QString &url)
{
    QList<ServerRecord> records;
    const auto add = [&](const auto &record) {
        records.append({record->GetServerId(), EntryIdOf(*record), record->GetXMLNode().xml()});
    };
    if (url.isEmpty()) {
        for (const auto &record : servers.GetServersAsCollection())
            add(record);
    } else if (const auto record = servers.GetServer(url)) {
        add(record);
    }
    read.records = records;
    read.extent = ServerRecords::Extent::WithoutDescription;
    read.description = entry.GetDefaultDescription();
    read.extent = ServerRecords::Extent::Whole;
}

} // namespace

ServerRecords ServerRecordsOf(const Xml::Node &root, const QString &url)
{
    ServerRecords read;
    try {
        if (IsCatalog(root)) {
            Castowe::cCatalog catalog;
            catalog.SetCatalogXml(root);
            readInto(read, catalog, *catalog.oCatalogServers(), url);
        } else {
            Castowe::cJob job;
            job.SetJobNodeXML(root);
            readInto(read, job, *job.oJobServers(), url);
        }
    } catch (const Com::ComError &error) {
        // Not a handler: a damaged job or catalog is what this reader describes, so its error
        // becomes the answer. What was read before the missing part stays, and `extent` says how
        // far that is.
        const QString part = read.extent == ServerRecords::Extent::NoRecords ? QStringLiteral("its server records")
                                                                               : QStringLiteral("its description");
        read.reason = QStringLiteral("%1 cannot be read: %2").arg(part, error.description());
    }
    return read;
}

} // namespace Halvane::General
