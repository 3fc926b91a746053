// Designer cold start against a bare main window, in this process: from nothing to the first
// painted main window. The designer starts as its entry does (settings, splash, tool bar, stored
// layout, skin, language); the baseline is a QMainWindow with a QMdiArea, the same menus and bar
// holding as many actions with the same pictures (each read from its drawing as QIcon reads a
// file), shown the same way and as large.
#include "bench/support/Comparison.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <benchmark/benchmark.h>

namespace {

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

    // Runs the event loop until the widget has painted; false when it never does.
    bool wait()
    {
        QElapsedTimer limit;
        limit.start();
        while (!m_painted && limit.elapsed() < 5000)
            QCoreApplication::processEvents();
        return m_painted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    bool m_painted = false;
};

// The designer's main window size: the bare window is shown as large, so that both sides paint
// the same area.
QSize mainWindowSize;

// The designer's start-up until its main window has painted. False when it failed.
bool startDesigner(double *seconds)
{
    QElapsedTimer timer;
    timer.start();
    if (!Halvane::General::Main())
        return false;
    PaintWatch watch(Halvane::General::App()->ofrmMain());
    const bool painted = watch.wait();
    *seconds = timer.nsecsElapsed() / 1e9;
    mainWindowSize = Halvane::General::App()->ofrmMain()->size();
    Halvane::General::EndApplication();
    QCoreApplication::processEvents();
    return painted && !Halvane::General::App();
}

// The same window built bare, as plain Qt code would: its menus and bar from the same
// definition, each action with its picture read from the same drawing.
bool startBare(double *seconds)
{
    QElapsedTimer timer;
    timer.start();
    const auto definition = Halvane::MainToolbar::make();
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QMdiArea);
    const auto addItems = [](QWidget *place, const Toolbar::ToolList &tools) {
        for (const Toolbar::ToolPtr &tool : tools) {
            const QString picture = QStringLiteral(":/pictures/") + tool->id() + QStringLiteral(".svg");
            auto *action = new QAction(QFile::exists(picture) ? QIcon(picture) : QIcon(), tool->caption(), place);
            action->setSeparator(tool->kind() == Toolbar::ToolKind::Separator);
            action->setVisible(tool->visible());
            place->addAction(action);
        }
    };
    for (const Toolbar::ToolPtr &menuTool : definition->FindBar(Halvane::MainToolbar::MenuBar)->Tools()) {
        QMenu *menu = window->menuBar()->addMenu(menuTool->caption());
        addItems(menu, menuTool->Menu().Tools());
    }
    QToolBar *bar = window->addToolBar(Halvane::MainToolbar::GeneralBar);
    addItems(bar, definition->FindBar(Halvane::MainToolbar::GeneralBar)->Tools());
    window->statusBar()->showMessage(QStringLiteral("Offline"));
    window->resize(mainWindowSize);
    window->show();
    PaintWatch watch(window.get());
    const bool painted = watch.wait();
    *seconds = timer.nsecsElapsed() / 1e9;
    return painted;
}

Bench::Side side(bool (*start)(double *))
{
    return Bench::Side::manualTime([start](benchmark::State &state) {
        for (auto _ : state) {
            double seconds = 0;
            if (!start(&seconds)) {
                state.SkipWithError("the main window did not start and paint");
                break;
            }
            state.SetIterationTime(seconds);
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSupport::TempSystemFolder home;
    Outside::Prompts::install(std::make_shared<Outside::AnsweringPrompts>());
    Halvane::General::setProcessEnd([](int) {});
    // Qt's own first-use costs (fonts, style, picture plug-ins) fall on neither side.
    double seconds = 0;
    if (!startDesigner(&seconds) || !startBare(&seconds)) {
        std::fprintf(stderr, "the designer does not start\n");
        return 1;
    }
    Bench::compareTime("designer start-up to the first painted main window", 1.5, side(startDesigner),
                       side(startBare));
    return Bench::run(argc, argv);
}
