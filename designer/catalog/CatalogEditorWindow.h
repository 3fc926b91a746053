#pragma once

#include "designer/shell/CatalogWindow.h"

namespace Halvane {

class frmCatalog;

// The catalog editor in the main window: the sub-window the catalog document knows, holding the
// editor. What the document sets on the sub-window reaches the editor before its first fill.
class CatalogEditorWindow : public CatalogWindow {
    Q_OBJECT
public:
    CatalogEditorWindow();

    frmCatalog *editor() const { return m_editor; }

    void ChangeLanguage() override;
    void ChangeSettings() override;
    void RefreshJobs() override;
    void UpdateLanguages() override;

protected:
    void Form_Activate() override;

private:
    frmCatalog *m_editor;
    bool m_handedOver = false;
};

// Makes the catalog documents open the catalog editor.
void installCatalogWindow();

} // namespace Halvane
