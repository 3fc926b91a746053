/*
 * Hosts one job control plug-in in a plain window of its own. The constructor installs the
 * answering prompts and scripted dialogs, and the destructor takes them down in reverse order.
 * open replaces any earlier control and activates the new one in the job window's order.
 * cutAtOpeningSize and shrinkToSmallest settle pending layouts before they size the window or read
 * what is shown.
 */
#include "tests/support/jobcontrol/ControlHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace TestSupport {

ControlHost::ControlHost(QString progId, const QString &jobType, QSize size)
    : m_progId(std::move(progId)), m_jobTypeFolder(system.filePath(QStringLiteral("Jobs/") + jobType))
{
    Outside::Prompts::install(prompts);
    Olmeret::DialogRunner::install(dialogs);
    m_window.resize(size);
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
}

ControlHost::~ControlHost()
{
    Olmeret::DialogRunner::install(nullptr);
    Outside::Prompts::install(nullptr);
}

JobControl::Engine &ControlHost::open(const QString &exchange, const Xml::Node &languages,
                                      const std::shared_ptr<Ilbrand::cSkin> &skin, const QString &pathData)
{
    // The earlier control's widget is deleted before the new one replaces it in the layout.
    delete m_control.widget;
    m_control = create();
    m_window.layout()->addWidget(m_control.widget);
    // Only a null pathData, the default, picks the job type's folder; an empty but non-null one is
    // passed on as given.
    engine().SetPathData(pathData.isNull() ? m_jobTypeFolder : pathData);
    engine().InitControl(&notifier, languages, skin);
    engine().SetData(exchange);
    // Shown at once also in place of an earlier control, while the window is up.
    m_control.widget->show();
    m_window.show();
    engine().ShowData();
    return engine();
}

QStringList ControlHost::cutAtOpeningSize()
{
    // The job window's first size; it grows to its control's size hint, once its layouts have
    // taken up the filling, as the job window does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // For example, a size hint of 800×400 gives 800×480.
    m_window.resize(QSize(640, 480).expandedTo(m_window.sizeHint()));
    // Every posted event is delivered so that layouts and visibility have settled before they are
    // read.
    QCoreApplication::sendPostedEvents();
    QStringList cut;
    for (QToolBar *bar : m_control.widget->findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        for (QAction *action : bar->actions()) {
            const QWidget *shown = bar->widgetForAction(action);
            // A tool counts as cut when it is meant to show but its tool bar shows no widget for
            // it.
            if (action->isVisible() && !action->isSeparator() && !(shown && shown->isVisible()))
                cut.append(bar->objectName() + QStringLiteral(": ") + action->text());
        }
    }
    for (const QTabWidget *tabs : m_control.widget->findChildren<QTabWidget *>()) {
        // A tab bar narrower than its hint has to scroll its tabs.
        if (tabs->isVisible() && tabs->tabBar()->width() < tabs->tabBar()->sizeHint().width())
            cut.append(tabs->objectName());
    }
    return cut;
}

void ControlHost::shrinkToSmallest()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Layout requests are flushed on both sides, so the hint is current and the new size has been
    // taken up.
    m_window.resize(m_window.minimumSizeHint());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

JobControl::HostedControl ControlHost::create()
{
    return JobControl::PluginRegistry::installed().create(m_progId, &m_window);
}

void ControlHost::triggerTool(const char *id) const
{
    auto *action = m_control.widget ? m_control.widget->findChild<QAction *>(QString::fromLatin1(id)) : nullptr;
    // ASSERT_NE returns from this function on failure, so a missing tool is never triggered.
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
}

} // namespace TestSupport
