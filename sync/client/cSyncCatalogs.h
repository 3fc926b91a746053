#pragma once

#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Gorstel {

class cSyncCatalog;

// The synchronization service's catalogs list ("Gorstel.cSyncCatalogs"). It parses the list into
// a document of its own and keeps its root; the entries share that document, so the completion
// of an entry (see cSyncCatalog) is made once and seen by every later listing.
class cSyncCatalogs {
public:
    // New records over the live `Catalog` children of the root, in document order.
    QList<std::shared_ptr<cSyncCatalog>> GetCatalogsAsCollection() const;
    // A text that is empty or not well formed leaves the list without a root; listing then fails.
    void SetCatalogsXML(const QString &pCatalogs);

private:
    Xml::Node m_root;
};

} // namespace Gorstel
