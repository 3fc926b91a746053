#pragma once

#include "designer/shell/DocumentWindow.h"

#include <QString>
#include <functional>
#include <memory>

namespace Castowe {
class cCatalog;
}

namespace Halvane {

// What the catalog document needs of its window: the catalog it edits, the catalog's kind, how
// it was opened, the close flag, its texts, skin, job list and description languages, and the
// events of the user's work. The catalog editor implements it.
class CatalogWindow : public DocumentWindow {
    Q_OBJECT
public:
    using DocumentWindow::DocumentWindow;

    // The window the catalog documents open: the catalog editor once it is set here, else a plain
    // window that shows the caption.
    static CatalogWindow *make();
    static void setMaker(std::function<CatalogWindow *()> maker);

    std::shared_ptr<Castowe::cCatalog> oCatalog() const { return m_catalog; }
    void setOCatalog(const std::shared_ptr<Castowe::cCatalog> &catalog) { m_catalog = catalog; }
    // The catalog's kind (the InterfaceType of its catalog type).
    QString CatalogType;
    // 1 for a catalog loaded from a file, 0 for a new one.
    qint32 Operation = 0;

    // Reloads the job list; the document becomes modified.
    virtual void RefreshJobs() = 0;

Q_SIGNALS:
    // The user asked to open a job file of the catalog.
    void OpenJob(const QString &path);

private:
    std::shared_ptr<Castowe::cCatalog> m_catalog;
};

} // namespace Halvane
