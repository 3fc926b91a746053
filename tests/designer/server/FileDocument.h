#pragma once

#include "designer/shell/cDocument.h"

#include <QString>

#include <functional>

namespace TestSupport {

// A saved document of the designer over its job or catalog, written to its own file (its caption
// is that file), as the publishing steps meet it; `saves` counts its saves. A save writes only
// over the file as the document last read or wrote it.
class FileDocument : public Halvane::cDocument {
public:
    // Opens the job or catalog file at `path` as the designer does: its bytes read together with
    // how the file was seen then (Xml::Document::loadSeen); raises when it does not load.
    explicit FileDocument(QString path);
    // Its job, or its catalog; none for the other kind.
    std::shared_ptr<Castowe::cJob> job() const;
    std::shared_ptr<Castowe::cCatalog> catalog() const;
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

// Another program's save of the job or catalog file at `path`, as a designer that has it open
// saves it: its text as read, changed by `edit`, saved through the model (written as it is when it
// no longer loads) only over the file as it was read. Whether it was written.
bool SaveEdited(const QString &path, const std::function<QString(QString text)> &edit);

// Another program's publication of the job file at `path` to `server` as entry `id`: its record
// for that server made anew, saved only over the file as that program read it. Whether it was
// written.
bool PublishJobElsewhere(const QString &path, const QString &server, qint32 id);

} // namespace TestSupport
