#pragma once

#include "designer/shell/DocumentBase.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace Halvane {

class frmJob;

// The document of one job file: it loads the file or makes a new job of the chosen job type,
// checks that the job's type is installed, hosts the job in a job window and saves what the
// job's control hands over (with a Save As dialog for a new job).
class cDocJob : public QObject, public DocumentBase {
    Q_OBJECT
public:
    cDocJob();
    ~cDocJob() override;

    bool DocLoad(qint32 pDocId, const QString &pDocFileName) override;
    QString GetDocumentAsXML() override;
    QString GetDocumentType() override;
    DocumentObject GetObject() override;
    void Refresh() override;

    // The job window; nothing once it has gone.
    frmJob *Window() const;

    void onActivateForm() override;

private:
    void readTexts(const Outside::LanguageManager &language) override;
    DocumentView *view() const override;
    void releaseView() override;
    // Asks the control to validate and takes its data into the job; false when it refuses.
    bool handOver() override;
    QString chooseTarget(SaveKind kind) override;
    Fs::WriteResult write(const QString &target, SaveKind kind, const Fs::Expected &expected) override;
    void saved(const QString &target, SaveKind kind) override;

    std::shared_ptr<Castowe::cJob> m_job;
    QPointer<frmJob> m_frmJob;
    QString m_dialogMarker = QStringLiteral("0");
    QString m_msgNotExistEditor;
};

} // namespace Halvane
