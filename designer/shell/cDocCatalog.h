#pragma once

#include "designer/shell/cDocument.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace Halvane {

class CatalogWindow;

// The document of one catalog file: a new catalog of the chosen catalog type or the catalog of a
// file, edited in its catalog window, saved (with a Save As dialog for a new catalog) and closed
// with a question when it holds unsaved changes.
class cDocCatalog : public QObject, public cDocument, public std::enable_shared_from_this<cDocCatalog> {
    Q_OBJECT
public:
    cDocCatalog();
    ~cDocCatalog() override;

    void ChangeLanguage() override;
    void ChangeSettings() override;
    bool DocAskSave(bool pCloseApp) override;
    void DocClose(bool pCloseApp) override;
    bool DocLoad(qint32 pDocId, const QString &pDocFileName) override;
    bool DocSave(bool pCloseApp) override;
    bool DocSaveAs() override;
    void DocShow() override;
    QString GetDocumentAsXML() override;
    QString GetDocumentType() override;
    DocumentObject GetObject() override;
    void MarkModified() override;
    void Refresh() override;
    void UpdateLanguages() override;

    CatalogWindow *Window() const;
    bool Modified() const { return m_modified; }

private:
    void ofrmCatalog_ActivateForm();
    void ofrmCatalog_ActivateMe();
    void ofrmCatalog_CloseForm();
    void ofrmCatalog_Modified();
    void ofrmCatalog_OpenJob(const QString &path);
    void makeWindow(qint32 operation, const QString &catalogType);
    // Saves to the path the user chooses, asked with the proposal; false when not saved.
    bool save(const std::function<QString(const QString &refused)> &proposal, const QString &folder,
              const QString &openMessage, bool ask);
    void unloadWindow();

    std::shared_ptr<Castowe::cCatalog> m_catalog;
    QPointer<CatalogWindow> m_frmCatalog;
    bool m_hasFile = false;
    bool m_modified = false;
    QString m_msgDocSaveFileExist;
    QString m_msgDocSaveAsFileExist;
    QString m_msgDocCloseSaveChanges;
    QString m_msgDocSaveFileReadOnly;
};

} // namespace Halvane
