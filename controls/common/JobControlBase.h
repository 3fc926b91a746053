#pragma once

#include "controls/common/ControlContract.h"
#include "controls/common/General.h"
#include "platform/com/SlotGuard.h"
#include "platform/jobcontrol/Engine.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QToolBar;

namespace Commands {
class CommandTable;
}
namespace Widgets {
class ToolBarView;
}

namespace Controls {

// What sets one job control's contract apart from another's.
struct JobControlProfile {
    // The class in the labels of the Engine members (" UCScript.Engine_GetData() ").
    QString className;
    // Caption(), also the title of the tool bar's error reports ("Job - Sensor Script").
    QString caption;
    JobIdentity identity;
    // The element of the job's FreeDefinition that the control's model wraps ("Sensor").
    QString modelElement;
    // The label of InitDataToProcess (" UCScript.InitDataToProcess() ").
    QString initDataLabel;
    // Whether SetData and Validate append their Engine_ label to the source of an error.
    bool setDataTrail = false;
    bool validateTrail = true;
};

// The job control as the designer drives it: a widget that implements Engine the same way for
// every control and leaves to the control only what is its own, through the hooks below (its
// model, its window's filling, texts and colours, its checks). It owns the control's side of the
// contract, the tool bar's command table with the three editors of the editors library
// (ID_GeneralProperties, ID_ScheduleProperties, ID_Documentation), and the error trail: each
// Engine member appends " <class>.Engine_<member>() " to an error that leaves it.
class JobControlBase : public QWidget, public JobControl::Engine {
    Q_OBJECT
    Q_INTERFACES(JobControl::Engine)

public:
    ~JobControlBase() override;

    // SetData: the exchange, then InitDataToProcess; trapped only when the profile says so.
    void SetData(const QString &pData) final;
    // GetData: the model in the job, the job in the exchange, the exchange's text (completeData).
    QString GetData() final;
    // Validate: ValidateOwn; trapped only when the profile says so.
    bool Validate() final;
    QString Caption() final;
    void SetPathData(const QString &pData) final;
    // ShowData, while pending: ChangeLanguage with the exchange's language, then
    // FillDataToProcess; a failure leaves it pending.
    void ShowData() final;
    // UpdateLanguages: kept as given, then UpdateLanguagesOwn with a copy; 91 for nothing.
    void UpdateLanguages(const Xml::Node &pLanguages) final;
    void ChangeInterfaceLanguage(const QString &pLanguageId) final;
    void ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin) final;
    // InitControl: the contract's steps, setToolPictures and ApplySkin, each failure logged.
    void InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                     const std::shared_ptr<Ilbrand::cSkin> &pSkin) final;

protected:
    JobControlBase(General &general, JobControlProfile profile, QWidget *parent);

    const JobControlProfile &profile() const { return m_profile; }
    ControlContract &contract() { return m_contract; }
    const ControlContract &contract() const { return m_contract; }
    // The tool bar's commands, under the guard " frmJob.ssToolBarJob_ToolClick() " that reports
    // with the caption and a box. A control adds its own tools, then calls bindTools.
    Commands::CommandTable &commands() const { return *m_commands; }
    // The view's tool clicks run the table's commands; the model's tools with a command are bound.
    void bindTools(Widgets::ToolBarView *view);

    // Shows a job control's tool bar as every job control does: 16-pixel pictures beside their
    // captions; its tools stand in no menu, so its buttons are reached by Tab and show their
    // mnemonics.
    static void setToolBarLook(Widgets::ToolBarView *view, QToolBar *bar);

    // The trap of a handler that starts work: its error goes to ShowError with the handler's
    // label, the title (empty: the library's) and a box when `show`.
    Com::SlotGuard guard(const QString &label, const QString &title = QString(), bool show = true) const;
    // The control's error reporter: the library's ShowError.
    virtual void ShowError(const Com::ComError &error, const QString &label, const QString &title, bool show) const;

    // The control's model (the FreeDefinition's element it edits).
    // The element that GetData puts into the job; nothing before the model is built.
    virtual Xml::Node modelXml() const = 0;
    // A job from a file: the model wraps the job's element itself.
    virtual void openModel(const Xml::Node &element) = 0;
    // A new job: the model from the template in the job type's folder.
    virtual void createModel(const QString &pathData) = 0;
    // The model's own Properties: a new definition, or the properties editor's answer.
    virtual void setModelProperties(const Xml::Node &properties) = 0;

    // The window.
    // Fills the window from the model that FillDataToProcess has just built.
    virtual void fillWindow(qint32 jobFromFile) = 0;
    // The properties editor changed the job's properties (a description on show follows them).
    virtual void propertiesChanged() {}
    // The texts of a language (ShowData, ChangeInterfaceLanguage).
    virtual void ChangeLanguage(const QString &languageId) = 0;
    // What ChangeInterfaceLanguage runs after keeping the id: ChangeLanguage.
    virtual void ChangeLanguageNow(const QString &languageId) { ChangeLanguage(languageId); }
    // The skin's colours (InitControl, ChangeSettings).
    virtual void ApplySkin() = 0;
    // The tool bar's pictures (InitControl).
    virtual void setToolPictures() = 0;
    // The control's own Validate: false refuses the save.
    virtual bool ValidateOwn() = 0;
    // The control's own UpdateLanguages, with a copy of the languages; nothing by default.
    virtual void UpdateLanguagesOwn(const Xml::Node &) {}
    // GetData's answer from the exchange's text, which is its own; as it is by default.
    virtual QString completeData(QString exchange) { return exchange; }
    // The same for GetDataNode's answer, the root of a document of its own: what completeData
    // adds to the text, added to the DOM.
    virtual Xml::Node completeDataNode(Xml::Node exchange) { return exchange; }

    // SetData and GetData with the exchange as a DOM, for the controls that offer NodeExchange.
    void SetDataNodeBody(const Xml::Node &pData);
    Xml::Node GetDataNodeBody();

private:
    // SetData's steps after the exchange has loaded, trapped as the profile says.
    void takeExchange(const std::function<void()> &load);
    void InitDataToProcess();
    void FillDataToProcess();
    // The three editors: each edits a copy of the job's part and puts the answer in its place.
    void EditProperties();
    void EditSchedule();
    void EditDocumentation();
    QString engineLabel(const char *member) const;

    General &m_general;
    JobControlProfile m_profile;
    ControlContract m_contract;
    Commands::CommandTable *m_commands;
};

} // namespace Controls
