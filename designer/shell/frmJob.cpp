#include "designer/shell/frmJob.h"

#include "designer/shell/ChangeListMerge.h"
#include "designer/shell/ErrorReport.h"
#include "model/cJob.h"
#include "model/cJobDisk.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/jobcontrol/Engine.h"
#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/jobcontrol/NodeExchange.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "settings/cSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QSplitter>
#include <QTimer>
#include <utility>

namespace Halvane {

namespace {

JobControl::PluginRegistry *g_registry = nullptr;

JobControl::PluginRegistry &registry()
{
    return g_registry ? *g_registry : JobControl::PluginRegistry::installed();
}

// The change list element of the control's answer, when it sent one.
Xml::Node changeListOf(const Xml::Node &answer)
{
    return answer.selectSingleNode(QStringLiteral("//ItemsChange"));
}

} // namespace

frmJob::frmJob(QWidget *parent)
    : DocumentWindow(parent)
    , ssSplitterContainer(new QSplitter)
{
    setObjectName(QStringLiteral("frmJob"));
    ssSplitterContainer->setObjectName(QStringLiteral("ssSplitterContainer"));
    setWidget(ssSplitterContainer);
    resize(640, 480);
    Form_Load();
}

frmJob::~frmJob()
{
    restoreCursor();
}

void frmJob::setControlRegistry(JobControl::PluginRegistry *registry)
{
    g_registry = registry;
}

void frmJob::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    m_firstActivation = true;
}

void frmJob::restoreCursor()
{
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void frmJob::Form_Activate()
{
    if (m_firstActivation) {
        m_firstActivation = false;
        const bool created = General::guard(QStringLiteral(" frmJob.Form_Activate() "), true)([&] {
            InitData();
            const Ilbrand::cSettings settings;
            m_engine->InitControl(oEventNotifier.get(), m_languages, settings.GetSkin());
            if (m_nodeExchange)
                m_nodeExchange->SetDataNode(std::exchange(m_dataExchangeNode, Xml::Node()));
            else
                m_engine->SetData(m_dataExchange);
            EmbeddedControl->setVisible(true);
            m_engine->ShowData();
            fitToControl();
        });
        if (!created) {
            restoreCursor();
            // The window goes once this activation is over; its document stays without it.
            QTimer::singleShot(0, this, [this] { Unload(); });
            return;
        }
    }
    emit ActivateForm();
    restoreCursor();
}

void frmJob::InitData()
{
    try {
        Com::trail(u" frmJob.InitData() ", [&] {
            JobControl::JobDataExchange exchange;
            const Ilbrand::cSettings settings;
            oEventNotifier = std::make_unique<JobControl::FormEventNotifier>();
            connect(oEventNotifier.get(), &JobControl::FormEventNotifier::FormActivate, this,
                    &frmJob::oEventNotifier_FormActivate);
            connect(oEventNotifier.get(), &JobControl::FormEventNotifier::FormModified, this,
                    &frmJob::oEventNotifier_FormModified);
            m_languages = settings.GetLanguages().cloneNode(true);

            exchange.Create(settings.GetPathDataExchange());
            exchange.SetJobFromFile(Operation);
            exchange.SetLanguage(settings.GetCurrentLanguage());
            exchange.SetPathData(settings.GetPathDataExchange());
            exchange.SetPathApplication(settings.GetPathApplication() + QLatin1Char('/')
                                        + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
            exchange.SetPathFunctions(settings.GetPathFunctions());
            exchange.SetFunctionsExeName(settings.GetFunctionsExeName());
            exchange.SetFunctionsAppId(settings.GetFunctionsAppId());

            // Only the local job types list names the control, and only the registry resolves it.
            m_progId = oJobDisk->GetExeName();
            if (EmbeddedControl) {
                delete EmbeddedControl;
                m_engine = nullptr;
                m_nodeExchange = nullptr;
            }
            const JobControl::HostedControl control = registry().create(m_progId, ssSplitterContainer);
            EmbeddedControl = control.widget;
            m_engine = control.engine;
            // A control that takes the exchange as a DOM gets its own copy of the job, not a text.
            m_nodeExchange = qobject_cast<JobControl::NodeExchange *>(EmbeddedControl.data());
            m_dataExchange.clear();
            m_dataExchangeNode = Xml::Node();
            m_dataExchangeValues = Xml::Node();
            if (m_nodeExchange) {
                m_dataExchangeValues = exchange.GetDataExchangeXML().cloneNode(true);
                exchange.SetJobCopy(oJob->GetJobNodeXML());
                m_dataExchangeNode = exchange.GetDataExchangeXML();
            } else {
                m_dataExchange = exchange.TextWithJob(oJob->GetJobNodeXML());
            }
            EmbeddedControl->setObjectName(QStringLiteral("Embedded"));
            ssSplitterContainer->insertWidget(0, EmbeddedControl);
            m_engine->SetPathData(oJobDisk->GetPath());

            // An icon setting without "." or naming no file leaves the default icon.
            const QString icon = oJobDisk->GetIco().trimmed();
            const qsizetype dot = icon.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                const QString path = icon.left(dot) + QStringLiteral(".ico");
                if (Fs::FileExists(path))
                    setWindowIcon(QIcon(path));
            }
        });
    } catch (...) {
        restoreCursor();
        throw;
    }
}

void frmJob::fitToControl()
{
    // The control's tool bar and tab set, in its language, decide how wide the window opens; the
    // MDI area bounds it.
    if (isMaximized())
        return;
    // The control's filling changes its widgets' hints; its layouts take them up in posted requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fitInsideArea(size().expandedTo(sizeHint()));
    // The main window may take its size only later (a window manager fitting it to a small
    // screen once it showed, maximised): the window then follows the area.
    if (const QMdiArea *area = mdiArea())
        area->viewport()->installEventFilter(this);
}

void frmJob::fitInsideArea(QSize wanted)
{
    const QMdiArea *area = mdiArea();
    if (!area) {
        resize(wanted);
        return;
    }
    const QRect room = area->viewport()->rect();
    resize(wanted.boundedTo(room.size()));
    QPoint at = pos();
    at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - width())));
    at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - height())));
    move(at);
    m_fitted = size();
}

bool frmJob::eventFilter(QObject *watched, QEvent *event)
{
    // A window the user sized or maximised since stays as the user left it.
    if (event->type() == QEvent::Resize && m_fitted.isValid() && !isMaximized() && !isMinimized()) {
        const QMdiArea *area = mdiArea();
        if (area && watched == area->viewport()) {
            if (size() == m_fitted)
                fitInsideArea(size());
            else
                m_fitted = QSize();
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void frmJob::oEventNotifier_FormActivate()
{
    if (QMdiArea *area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
    emit ActivateMe();
}

void frmJob::oEventNotifier_FormModified()
{
    emit Modified();
}

void frmJob::ChangeLanguage()
{
    if (!m_engine)
        return;
    try {
        m_engine->ChangeInterfaceLanguage(Ilbrand::cSettings().GetCurrentLanguage());
    } catch (const std::exception &) {
        // A control that cannot take the language keeps its texts.
    }
}

void frmJob::ChangeSettings()
{
    if (!m_engine)
        return;
    try {
        m_engine->ChangeSettings(Ilbrand::cSettings().GetSkin());
    } catch (const std::exception &) {
        // A control that cannot take the skin keeps its colours.
    }
}

void frmJob::UpdateLanguages()
{
    Com::trail(u" frmJob.UpdateLanguages() ", [&] {
        if (!m_engine)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        m_engine->UpdateLanguages(Ilbrand::cSettings().GetLanguages().cloneNode(true).cloneNode(true));
        emit Modified();
    });
}

bool frmJob::GetDataForSave()
{
    return Com::trail(u" frmJob.GetDataForSave() ", [&] {
        if (!m_engine)
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
        JobControl::JobDataExchange exchange;
        if (m_nodeExchange) {
            const Xml::Node answer = m_nodeExchange->GetDataNode();
            if (!answer)
                throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Halvane"));
            exchange.SetDataExchangeXML(answer);
        } else {
            // Read once: the text runs to megabytes when a job holds a long text.
            m_dataExchange = m_engine->GetData();
            exchange.SetDataExchangeXML(m_dataExchange);
        }
        const Xml::Node latest = changeListOf(exchange.GetDataExchangeXML());
        if (latest) {
            mszUserChoose = ChangeListMerge::Append(mszUserChoose, latest.xml());
            mszVistrel = 1;
            latest.parentNode().removeChild(latest);
        } else {
            mszVistrel = 0;
        }
        TakeJob(exchange);
        return true;
    });
}

void frmJob::TakeJob(const JobControl::JobDataExchange &exchange)
{
    const Xml::Node definition = exchange.GetFreeDefinition().selectSingleNode(QStringLiteral("JobDefinition"));
    if (!definition)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job control's data holds no job definition."),
                            QStringLiteral("Halvane"));
    // The exchange is ours alone: its parts move into the document's job without copies.
    Castowe::cJob job;
    job.SetJobNodeXML(definition);
    oJob->SetExecutionEngine(job.GetExecutionEngine());
    oJob->SetFreeDefinition(job.GetFreeDefinition());
    oJob->SetProperties(job.GetProperties().cloneNode(true));
    oJob->SetSchedule(job.GetSchedule().cloneNode(true));
    oJob->SetSubType(job.GetSubType());
    oJob->SetType(job.GetType());
    oJob->SetDocumentation(job.GetDocumentation());
}

QString frmJob::DataExchangeText() const
{
    if (!m_dataExchangeValues)
        return m_dataExchange;
    JobControl::JobDataExchange exchange;
    exchange.SetDataExchangeXML(m_dataExchangeValues.cloneNode(true));
    return exchange.TextWithJob(oJob->GetJobNodeXML());
}

} // namespace Halvane
