/*
 * Sets up the editor in a fixed order: the sub-window gets its caption, operation, type and
 * catalog, the area is shown and waited on, and then the sub-window is added, shown and made
 * active. qFatal ends the run if either activation fails.
 */
#include "ShownEditor.h"

#include "designer/catalog/CatalogEditorWindow.h"
#include "designer/catalog/frmCatalog.h"

#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

namespace CatalogFixture {

// The spies are made in the initializer list, before the body activates the window, so they catch
// its first activation.
ShownEditor::ShownEditor(const std::shared_ptr<Castowe::cCatalog> &catalog, qint32 operation, const QString &type,
                         const QString &caption)
    : area(std::make_unique<QMdiArea>())
    , window(new Halvane::CatalogEditorWindow)
    , editor(window->editor())
    , activated(std::make_unique<QSignalSpy>(window, &Halvane::CatalogWindow::ActivateForm))
    , modified(std::make_unique<QSignalSpy>(window, &Halvane::CatalogWindow::Modified))
{
    window->setWindowTitle(caption);
    window->Operation = operation;
    window->CatalogType = type;
    window->setOCatalog(catalog);
    area->resize(1000, 640);
    area->show();
    if (!QTest::qWaitForWindowActive(area.get()))
        qFatal("the window area is not activated");
    area->addSubWindow(window);
    window->show();
    area->setActiveSubWindow(window);
    if (area->activeSubWindow() != window)
        qFatal("the catalog window is not activated");
}

ShownEditor::ShownEditor(ShownEditor &&) noexcept = default;
ShownEditor &ShownEditor::operator=(ShownEditor &&) noexcept = default;
// These are defaulted here, where QMdiArea and QSignalSpy are complete, because the unique_ptr
// members need complete types to be destroyed.
ShownEditor::~ShownEditor() = default;

void ShownEditor::activateAgain() const
{
    // The active sub-window is cleared first, so that the next call is a change of activation.
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(window);
}

} // namespace CatalogFixture
