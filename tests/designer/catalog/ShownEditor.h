#pragma once

#include <QString>
#include <memory>

class QMdiArea;
class QSignalSpy;

namespace Castowe {
class cCatalog;
}
namespace Halvane {
class CatalogEditorWindow;
class frmCatalog;
} // namespace Halvane

namespace CatalogFixture {

// The catalog editor as a catalog document shows it: its sub-window takes the document's caption,
// operation, type and catalog, goes into a shown window area and is activated there, which fills
// the editor. The spies count the sub-window's events, which the document takes.
struct ShownEditor {
    ShownEditor(const std::shared_ptr<Castowe::cCatalog> &catalog, qint32 operation, const QString &type,
                const QString &caption = QStringLiteral("Catalog1"));
    ShownEditor(ShownEditor &&) noexcept;
    ShownEditor &operator=(ShownEditor &&) noexcept;
    ~ShownEditor();

    // Activates the sub-window again, as switching back to its document does.
    void activateAgain() const;

    std::unique_ptr<QMdiArea> area;
    Halvane::CatalogEditorWindow *window;
    Halvane::frmCatalog *editor;
    std::unique_ptr<QSignalSpy> activated;
    std::unique_ptr<QSignalSpy> modified;
};

} // namespace CatalogFixture
