/*
 * Implements the Engine members once for every job control by driving a ControlContract and
 * calling the control's hooks. SetData loads the exchange and stamps the job. ShowData sets the
 * texts and builds the model, either from the job or from blank definitions and the template, then
 * fills the window. GetData takes the model back through the contract. Tool bar clicks run the
 * command table, whose three editor commands edit copies of the job's parts and write the answers
 * back.
 */
#include "controls/common/JobControlBase.h"

#include "controls/common/EditorAnswer.h"
#include "editors/cEngine.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/widgets/ToolBarView.h"

#include <QToolBar>

namespace Controls {

// m_profile is declared before m_contract and m_commands, so the moved profile is already in place
// when they read its identity and caption.
JobControlBase::JobControlBase(General &general, JobControlProfile profile, QWidget *parent)
    : QWidget(parent),
      m_general(general),
      m_profile(std::move(profile)),
      m_contract(general, m_profile.identity),
      m_commands(new Commands::CommandTable(guard(QStringLiteral(" frmJob.ssToolBarJob_ToolClick() "), m_profile.caption),
                                            this))
{
    m_commands->add(QStringLiteral("ID_GeneralProperties"), [this] { EditProperties(); });
    m_commands->add(QStringLiteral("ID_ScheduleProperties"), [this] { EditSchedule(); });
    m_commands->add(QStringLiteral("ID_Documentation"), [this] { EditDocumentation(); });
}

JobControlBase::~JobControlBase() = default;

QString JobControlBase::engineLabel(const char *member) const
{
    // Example: className "UCScript" and member "GetData" give " UCScript.Engine_GetData() ".
    return QLatin1Char(' ') + m_profile.className + QStringLiteral(".Engine_") + QLatin1String(member)
        + QStringLiteral("() ");
}

Com::SlotGuard JobControlBase::guard(const QString &label, const QString &title, bool show) const
{
    // Reported through the control's own ShowError, whichever control it is by then.
    return Com::SlotGuard(label, [this, title, show](const Com::ComError &error, const QString &handler) {
        ShowError(error, handler, title, show);
    });
}

void JobControlBase::ShowError(const Com::ComError &error, const QString &label, const QString &title, bool show) const
{
    m_general.ShowError(error, label, title, show);
}

void JobControlBase::bindTools(Widgets::ToolBarView *view)
{
    // Only tools whose id has a command are bound. The click connection passes every id to run,
    // with m_commands as its context, so the connection ends with the table.
    for (const Toolbar::ToolPtr &tool : view->model()->Tools())
        if (m_commands->contains(tool->id()))
            m_commands->bind(tool);
    connect(view, &Widgets::ToolBarView::ToolClick, m_commands, [this](const QString &id) { m_commands->run(id); });
}

void JobControlBase::setToolBarLook(Widgets::ToolBarView *view, QToolBar *bar)
{
    view->setButtonsReachedByKeys(true);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
}

// The contract.

void JobControlBase::takeExchange(const std::function<void()> &load)
{
    const auto steps = [&] {
        load();
        InitDataToProcess();
    };
    if (m_profile.setDataTrail)
        Com::trail(engineLabel("SetData"), steps);
    else
        steps();
}

void JobControlBase::SetData(const QString &pData)
{
    takeExchange([&] { m_contract.LoadExchange(pData); });
}

void JobControlBase::SetDataNodeBody(const Xml::Node &pData)
{
    takeExchange([&] { m_contract.LoadExchange(pData); });
}

QString JobControlBase::GetData()
{
    // modelXml is asked first. A null model or job makes the contract raise ErrObjectNotSet before
    // the exchange changes.
    return Com::trail(engineLabel("GetData"), [&] { return completeData(m_contract.GetData(modelXml())); });
}

Xml::Node JobControlBase::GetDataNodeBody()
{
    // completeDataNode receives the root of a cloned document, so what it adds never reaches the
    // control's own exchange.
    return Com::trail(engineLabel("GetData"), [&] { return completeDataNode(m_contract.GetDataNode(modelXml())); });
}

bool JobControlBase::Validate()
{
    if (!m_profile.validateTrail)
        return ValidateOwn();
    return Com::trail(engineLabel("Validate"), [&] { return ValidateOwn(); });
}

QString JobControlBase::Caption()
{
    return Com::trail(engineLabel("Caption"), [&] { return m_profile.caption; });
}

void JobControlBase::SetPathData(const QString &pData)
{
    Com::trail(engineLabel("SetPathData"), [&] { m_contract.SetPathData(pData); });
}

void JobControlBase::ShowData()
{
    Com::trail(engineLabel("ShowData"), [&] {
        // ChangeLanguage runs before FillDataToProcess, so a failing fill still leaves the new
        // texts in place and the data pending.
        m_contract.ShowData([&](const QString &languageId) {
            ChangeLanguage(languageId);
            FillDataToProcess();
        });
    });
}

void JobControlBase::UpdateLanguages(const Xml::Node &pLanguages)
{
    Com::trail(engineLabel("UpdateLanguages"), [&] {
        if (pLanguages.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        m_contract.setLanguages(pLanguages);
        // The contract keeps the node given and the hook gets a deep copy, so the control's
        // changes to its copy leave the kept languages as they were.
        UpdateLanguagesOwn(pLanguages.cloneNode(true));
    });
}

void JobControlBase::ChangeInterfaceLanguage(const QString &pLanguageId)
{
    Com::trail(engineLabel("ChangeInterfaceLanguage"), [&] {
        // The id is kept before the hook runs, so it stays stored even when ChangeLanguageNow
        // fails.
        m_contract.ChangeInterfaceLanguage(pLanguageId);
        ChangeLanguageNow(pLanguageId);
    });
}

void JobControlBase::ChangeSettings(const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    Com::trail(engineLabel("ChangeSettings"), [&] {
        m_contract.ChangeSettings(pSkin);
        ApplySkin();
    });
}

void JobControlBase::InitControl(JobControl::FormEventNotifier *pNotifier, const Xml::Node &pLanguages,
                                 const std::shared_ptr<Ilbrand::cSkin> &pSkin)
{
    // No trail is used here: the contract's guard logs each step on its own. The control's two
    // steps run after the skin and notifier are kept, pictures before colours.
    m_contract.InitControl(pNotifier, pLanguages, pSkin, engineLabel("InitControl"),
                           {[this] { setToolPictures(); }, [this] { ApplySkin(); }});
}

// The data flow.

void JobControlBase::InitDataToProcess()
{
    Com::trail(m_profile.initDataLabel, [&] { m_contract.InitDataToProcess(); });
}

void JobControlBase::FillDataToProcess()
{
    Com::trail(u" frmJob.FillDataToProcess() ", [&] {
        const qint32 fromFile = m_contract.oDataExchange().GetJobFromFile();
        cJob &job = m_contract.oJob();
        // A nonzero flag opens the job from its FreeDefinition; zero makes a new job from the
        // engine's blank definitions and the template.
        if (fromFile != 0) {
            const Xml::Node freeDefinition = job.GetFreeDefinition();
            const Xml::Node element =
                freeDefinition.isNull() ? Xml::Node() : freeDefinition.selectSingleNode(m_profile.modelElement);
            if (element.isNull())
                throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job's FreeDefinition holds no %1 element.")
                                                              .arg(m_profile.modelElement));
            openModel(element);
        } else {
            Olmeret::cEngine engine;
            // Each definition is a deep copy, so the job and the engine share no node.
            job.SetProperties(engine.GetNewPropertyDefinition().cloneNode(true));
            job.SetSchedule(engine.GetNewScheduleDefinition().cloneNode(true));
            createModel(m_contract.sPathData());
            // A definition of its own, not a copy of the job's.
            setModelProperties(engine.GetNewPropertyDefinition().cloneNode(true));
        }
        fillWindow(fromFile);
    });
}

// The editors.

void JobControlBase::EditProperties()
{
    Com::trail(u" frmJob.EditProperties() ", [&] {
        Olmeret::cEngine engine;
        QString text = editorText(m_contract.oJob().GetProperties());
        // text is read back after the call, so the editor's answer arrives in it; false leaves the
        // job and the model untouched.
        if (!engine.EditProperties(text, false))
            return;
        // An answer without a root raises ErrObjectNotSet here, before anything is replaced.
        const Xml::Node edited = editedRoot(text);
        m_contract.oJob().SetProperties(edited.cloneNode(true));
        // The job and the model get separate clones of the answer, so they share no node.
        setModelProperties(edited.cloneNode(true));
        propertiesChanged();
        // This runs outside ShowData's filling, so it reaches the host's notifier once InitControl
        // has set one.
        m_contract.FormModified();
    });
}

void JobControlBase::EditSchedule()
{
    Com::trail(u" frmJob.EditSchedule() ", [&] {
        Olmeret::cEngine engine;
        QString text = editorText(m_contract.oJob().GetSchedule());
        if (!engine.EditSchedule(text))
            return;
        m_contract.oJob().SetSchedule(editedRoot(text).cloneNode(true));
        m_contract.FormModified();
    });
}

void JobControlBase::EditDocumentation()
{
    Com::trail(u" frmJob.EditDocumentation() ", [&] {
        Olmeret::cEngine engine;
        QString text = editorText(m_contract.oJob().GetDocumentation());
        if (!engine.EditDocumentation(text))
            return;
        m_contract.oJob().SetDocumentation(editedRoot(text).cloneNode(true));
        m_contract.FormModified();
    });
}

} // namespace Controls
