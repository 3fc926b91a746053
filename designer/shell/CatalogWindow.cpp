/*
 * Creates the windows of catalog documents through a replaceable factory held in a function-local
 * static. make calls the installed factory when one is set, otherwise it builds a placeholder
 * whose centered label shows the window title. setMaker replaces the factory, and an empty
 * function brings back the placeholder.
 */
#include "designer/shell/CatalogWindow.h"

#include <QLabel>

namespace Halvane {

namespace {

// Shows the catalog's caption until the catalog editor takes its place.
class CatalogPlaceholder : public CatalogWindow {
public:
    CatalogPlaceholder()
        : m_caption(new QLabel)
    {
        setObjectName(QStringLiteral("frmCatalog"));
        m_caption->setObjectName(QStringLiteral("lblCaption"));
        m_caption->setAlignment(Qt::AlignCenter);
        setWidget(m_caption);
        resize(480, 320);
        // Only title changes made after construction reach the label.
        connect(this, &QWidget::windowTitleChanged, m_caption, &QLabel::setText);
    }

    void ChangeLanguage() override {}
    void ChangeSettings() override {}
    // The placeholder still emits Modified for job and language refreshes, so its document counts
    // them as changes.
    void RefreshJobs() override { emit Modified(); }
    void UpdateLanguages() override { emit Modified(); }

private:
    QLabel *m_caption;
};

std::function<CatalogWindow *()> &maker()
{
    static std::function<CatalogWindow *()> made;
    return made;
}

} // namespace

CatalogWindow *CatalogWindow::make()
{
    return maker() ? maker()() : new CatalogPlaceholder;
}

void CatalogWindow::setMaker(std::function<CatalogWindow *()> made)
{
    maker() = std::move(made);
}

} // namespace Halvane
