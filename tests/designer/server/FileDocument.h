#pragma once

#include "designer/shell/cDocument.h"

#include <QString>

namespace TestSupport {

// A saved document of the designer over its job or catalog, written to its own file (its caption
// is that file), as the publishing steps meet it; `saves` counts its saves. A save writes only
// over the file as the document last read or wrote it.
class FileDocument : public Halvane::cDocument {
public:
    FileDocument(QString path, Halvane::DocumentObject object);
    void ChangeLanguage() override {}
    void ChangeSettings() override {}
    bool DocAskSave(bool) override { return false; }
    void DocClose(bool) override {}
    bool DocLoad(qint32, const QString &) override { return true; }
    bool DocSave(bool) override;
    bool DocSaveAs() override { return false; }
    void DocShow() override {}
    QString GetDocumentAsXML() override;
    QString GetDocumentType() override;
    Halvane::DocumentObject GetObject() override { return m_object; }
    void MarkModified() override {}
    void Refresh() override {}
    void UpdateLanguages() override {}

    int saves = 0;

private:
    QString m_path;
    Halvane::DocumentObject m_object;
};

} // namespace TestSupport
