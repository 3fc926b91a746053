#pragma once

#include <QList>
#include <QString>

namespace Castowe {
class cCatalogServer;
class cJobServer;
} // namespace Castowe
namespace Xml {
class Node;
}

namespace Halvane::General {

// A server record of a job or catalog: the entry it names on the server of `url`, and its text.
struct ServerRecord {
    QString url;
    qint32 id = 0;
    QString text;
};

// What the element of a job or catalog records for the servers it was published to.
struct ServerRecords {
    // How far the element was read: a damaged job or catalog (without a part a record or its
    // description is read through) stops at that part, and its publication says what is missing.
    enum class Extent {
        // Every record and the description.
        Whole,
        // Every record; the description is left empty.
        WithoutDescription,
        // No record: what the job or catalog records for its servers is unknown.
        NoRecords,
    };

    // In the order of the element.
    QList<ServerRecord> records;
    QString description;
    Extent extent = Extent::NoRecords;
    // Why it was not read whole, said of the job or catalog ("its server records cannot be read:
    // …"); empty when it was.
    QString reason;
};

// The id of the server entry a job's or a catalog's server record names.
qint32 EntryIdOf(const Castowe::cJobServer &record);
qint32 EntryIdOf(const Castowe::cCatalogServer &record);

// Whether the element of a job or catalog is a catalog's ("Catalog"); any other is read as a job's.
bool IsCatalog(const Xml::Node &root);
// What the error log and the journal call the kind of a catalog or a job: "catalog" or "job".
QString KindName(bool catalog);
// The same for the job or catalog whose element `root` is.
QString KindOf(const Xml::Node &root);

// The server records of the job or catalog whose element `root` is (a "Catalog" element is read as
// a catalog, any other as a job): all of them, or only the first one for `url` when it is given;
// then its default description. A record that cannot be read leaves none, and a description that
// cannot be read leaves it empty; either says why.
ServerRecords ServerRecordsOf(const Xml::Node &root, const QString &url = {});

} // namespace Halvane::General
