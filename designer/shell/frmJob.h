#pragma once

#include "platform/xml/Dom.h"

#include "designer/shell/DocumentWindow.h"

#include <QPointer>
#include <memory>

class QSplitter;

namespace Castowe {
class cJob;
class cJobDisk;
} // namespace Castowe
namespace JobControl {
class Engine;
class FormEventNotifier;
class JobDataExchange;
class NodeExchange;
class PluginRegistry;
} // namespace JobControl

namespace Halvane {

// The window of one job document in the main window. On its first activation it creates the
// job control of the job's type through the plug-in registry (by the ProgID of the local job
// types list only), hands it the job as a data-exchange text and shows it; on save it takes the
// control's data back into the document's job. Its events reach the job document.
class frmJob : public DocumentWindow {
    Q_OBJECT
public:
    explicit frmJob(QWidget *parent = nullptr);
    ~frmJob() override;

    // The registry job windows take their controls from: the installation's by default.
    static void setControlRegistry(JobControl::PluginRegistry *registry);

    // 1 for a job loaded from a file, 0 for a new job; set before the first activation.
    qint32 Operation = 0;
    std::shared_ptr<Castowe::cJob> oJob;
    // The change list the control sent with its data and that no completed save has applied
    // yet; each new list is appended to it.
    QString mszUserChoose;
    // 1 when the control's last data held a change list, else 0.
    qint16 mszVistrel = 0;
    std::shared_ptr<Castowe::cJobDisk> oJobDisk;
    // The hosted control's contract; nothing until the first activation.
    JobControl::Engine *oComponentEngine() const { return m_engine; }

    void ChangeLanguage() override;
    void ChangeSettings() override;
    // Hands the control the settings' description languages; the document becomes modified.
    void UpdateLanguages() override;
    // Copies the control's data into the document's job.
    bool GetDataForSave();
    // A save completed: the change list it applied is done with.
    void ChangeListSaved() { mszUserChoose.clear(); }
    // The data-exchange text last given to or taken from the control. A control that takes the
    // exchange as a DOM got the text of its values with the document's job.
    QString DataExchangeText() const;

protected:
    void Form_Activate() override;
    // The MDI area shrinking under a window that keeps the size it fitted itself to.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void InitData();
    void oEventNotifier_FormActivate();
    void oEventNotifier_FormModified();
    void restoreCursor();
    void fitToControl();
    // Sizes the window to `wanted`, no larger than the MDI area, and moves it inside the area
    // where it stuck out; the size it takes is the one it fitted itself to.
    void fitInsideArea(QSize wanted);
    // The job of the control's answer, which is ours alone, moves into the document's job.
    void TakeJob(const JobControl::JobDataExchange &exchange);

    QSplitter *ssSplitterContainer;
    QPointer<QWidget> EmbeddedControl;
    JobControl::Engine *m_engine = nullptr;
    std::unique_ptr<JobControl::FormEventNotifier> oEventNotifier;
    bool m_firstActivation = true;
    // The size the window fitted itself to; none until it did, or once the user resized it.
    QSize m_fitted;
    bool m_waitCursor = false;
    QString m_dataExchange;
    // The control's other way to take and give the data, when it has one.
    JobControl::NodeExchange *m_nodeExchange = nullptr;
    // The exchange for such a control until it takes it.
    Xml::Node m_dataExchangeNode;
    // The exchange's values without the job, for its text.
    Xml::Node m_dataExchangeValues;
    QString m_progId;
    Xml::Node m_languages;
};

} // namespace Halvane
