#pragma once

#include "platform/jobcontrol/FormEventNotifier.h"
#include "platform/jobcontrol/PluginRegistry.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "tests/support/TempSystemFolder.h"
#include "tests/support/jobcontrol/ScriptedDialogs.h"

#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace Ilbrand {
class cSkin;
}

namespace TestSupport {

// The designer's side of one job window, for the job controls' tests: a fresh system folder, the
// real plug-in created by its ProgID through the installation's plug-in registry, the real form
// notifier, and a window of its own; prompts that answer and scripted editor dialogs are
// installed while the host lives.
class ControlHost {
public:
    // `jobType`: the job type's folder under "Jobs" of the system folder.
    ControlHost(QString progId, const QString &jobType, QSize size = QSize(760, 520));
    ~ControlHost();
    ControlHost(const ControlHost &) = delete;
    ControlHost &operator=(const ControlHost &) = delete;

    // A new control in the window, in place of an earlier one, activated in the job window's
    // order: SetPathData (the job type's folder unless another is given), InitControl, SetData,
    // the window shown, ShowData.
    JobControl::Engine &open(const QString &exchange, const Xml::Node &languages,
                             const std::shared_ptr<Ilbrand::cSkin> &skin, const QString &pathData = {});
    // One more control of the ProgID in the window, not activated; its widget is the caller's.
    JobControl::HostedControl create();

    JobControl::Engine &engine() const { return *m_control.engine; }
    QWidget *widget() const { return m_control.widget; }
    QWidget *window() { return &m_window; }
    QString jobTypeFolder() const { return m_jobTypeFolder; }

    // A child of the control by object name; a failed expectation when there is none.
    template <class T>
    T *find(const QString &name) const
    {
        T *found = m_control.widget ? m_control.widget->findChild<T *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    template <class T>
    T *find(const char *name) const
    {
        return find<T>(QString::fromLatin1(name));
    }
    // Sizes the window as a job window opens (its first size, grown to what the control asks for)
    // and says what the control cannot show whole there: each tool behind a tool bar's overflow
    // arrow ("bar: tool") and each tab set whose tabs need scroll arrows ("tabs").
    QStringList cutAtOpeningSize();
    // Sizes the window as small as the control lets it be.
    void shrinkToSmallest();
    // Triggers a tool of the control's tool bar, as a click on it does.
    void triggerTool(const char *id) const;

    TempSystemFolder system;
    std::shared_ptr<Outside::AnsweringPrompts> prompts = std::make_shared<Outside::AnsweringPrompts>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    JobControl::FormEventNotifier notifier;
    QSignalSpy modified{&notifier, &JobControl::FormEventNotifier::FormModified};

private:
    QString m_progId;
    QString m_jobTypeFolder;
    QWidget m_window;
    JobControl::HostedControl m_control;
};

} // namespace TestSupport
