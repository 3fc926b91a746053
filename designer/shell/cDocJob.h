#pragma once

#include "designer/shell/cDocument.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace Halvane {

class frmJob;

// The document of one job file: it loads the file or makes a new job of the chosen job type,
// checks that the job's type is installed, hosts the job in a job window, saves it (with a Save
// As dialog for a new job) and asks before closing a changed job.
class cDocJob : public QObject, public cDocument, public std::enable_shared_from_this<cDocJob> {
    Q_OBJECT
public:
    cDocJob();
    ~cDocJob() override;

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

    // The job window; nothing once it has gone.
    frmJob *Window() const;
    bool Modified() const { return m_modified; }

private:
    void ofrmJob_CloseForm();
    void ofrmJob_ActivateForm();
    void ofrmJob_ActivateMe();
    void ofrmJob_Modified();
    void loadTexts();
    // Asks the control to validate and takes its data into the job; false when it refuses.
    bool handOver();
    // Writes under the new caption; a failed write takes the caption and the file back.
    void writeAs(const QString &target, const std::function<void()> &write);
    void unloadWindow();

    std::shared_ptr<Castowe::cJob> m_job;
    QPointer<frmJob> m_frmJob;
    bool m_hasFile = false;
    bool m_modified = false;
    QString m_dialogMarker = QStringLiteral("0");
    QString m_msgDocSaveFileExist;
    QString m_msgDocSaveAsFileExist;
    QString m_msgDocCloseSaveChanges;
    QString m_msgDocSaveFileReadOnly;
    QString m_msgNotExistEditor;
};

} // namespace Halvane
