#pragma once

#include "designer/shell/DocumentBase.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace Halvane {

class CatalogWindow;

// The document of one catalog file: a new catalog of the chosen catalog type or the catalog of a
// file, edited in its catalog window and saved (with a Save As dialog for a new catalog).
class cDocCatalog : public QObject, public DocumentBase {
    Q_OBJECT
public:
    cDocCatalog();
    ~cDocCatalog() override;

    bool DocLoad(qint32 pDocId, const QString &pDocFileName) override;
    QString GetDocumentAsXML() override;
    QString GetDocumentType() override;
    DocumentObject GetObject() override;
    void Refresh() override;

    CatalogWindow *Window() const;

private:
    DocumentView *view() const override;
    void releaseView() override;
    QString chooseTarget(SaveKind kind) override;
    Fs::WriteResult write(const QString &target, SaveKind kind, const Fs::Expected &expected) override;
    void ofrmCatalog_OpenJob(const QString &path);
    void makeWindow(qint32 operation, const QString &catalogType);

    std::shared_ptr<Castowe::cCatalog> m_catalog;
    QPointer<CatalogWindow> m_frmCatalog;
};

} // namespace Halvane
