// Designer start-up as a person meets it: the program started with a small sensor job, from the
// process's start to the end of the first frame that shows the job's control, against a bare Qt
// program showing a QMainWindow with a QMdiArea, the same menus and bar holding as many actions
// with the same pictures, as large, to the end of its first frame. Both are real processes, so
// the comparison holds what loading and linking the programs' shared libraries costs; a small
// preloaded library (ExitOnPaint) ends each one when that frame is drawn.
#include "bench/support/Comparison.h"
#include "designer/shell/Main.h"
#include "designer/shell/MainToolbar.h"
#include "designer/shell/cApplication.h"
#include "designer/shell/frmMain.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/xml/Dom.h"
#include "tests/support/TempSystemFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A new sensor job with its template's sensor, as the designer saves it.
QByteArray smallSensorJob()
{
    Xml::Document job;
    Xml::Document sensor;
    if (!job.load(TestSupport::dataDir() + QStringLiteral("/Templates/JobDefinition.xml"))
        || !sensor.load(TestSupport::dataDir() + QStringLiteral("/Jobs/Sensor/Tressik.xml")))
        return {};
    const Xml::Node root = job.documentElement();
    root.selectSingleNode(QStringLiteral("Definition/Type")).setText(QStringLiteral("SENSOR"));
    root.selectSingleNode(QStringLiteral("Definition/SubType")).setText(QStringLiteral("SCRIPT"));
    root.selectSingleNode(QStringLiteral("FreeDefinition")).appendChild(sensor.documentElement());
    return job.xml().toUtf8();
}

// The designer's menus and general bar, one line per item (see BareWindow.cpp).
QByteArray menuDefinition()
{
    const auto definition = Halvane::MainToolbar::make();
    QString lines;
    const auto addItems = [&lines](const Toolbar::ToolList &tools) {
        for (const Toolbar::ToolPtr &tool : tools) {
            lines += QStringLiteral("item\t%1\t%2\t%3\t%4\n")
                         .arg(tool->id(), tool->caption())
                         .arg(tool->kind() == Toolbar::ToolKind::Separator ? 1 : 0)
                         .arg(tool->visible() ? 1 : 0);
        }
    };
    for (const Toolbar::ToolPtr &menuTool : definition->FindBar(Halvane::MainToolbar::MenuBar)->Tools()) {
        lines += QStringLiteral("menu\t%1\n").arg(menuTool->caption());
        addItems(menuTool->Menu().Tools());
    }
    lines += QStringLiteral("bar\t%1\n").arg(Halvane::MainToolbar::GeneralBar);
    addItems(definition->FindBar(Halvane::MainToolbar::GeneralBar)->Tools());
    return lines.toUtf8();
}

// The size of the designer's main window as it starts in this system folder.
QSize designerWindowSize()
{
    if (!Halvane::General::Main())
        return {};
    const QSize size = Halvane::General::App()->ofrmMain()->size();
    Halvane::General::EndApplication();
    QCoreApplication::processEvents();
    return size;
}

// One start of a program that ends itself at the paint named by `marker`: the wall time from
// its spawn to its end, or a negative figure when it failed or took over 30 seconds.
double startOnce(const QStringList &command, const QByteArray &marker)
{
    QList<QByteArray> arguments;
    for (const QString &argument : command)
        arguments.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    QList<QByteArray> environment{"LD_PRELOAD=" EXIT_ON_PAINT, "ILB_EXIT_ON_PAINT=" + marker};
    for (char **variable = environ; *variable; ++variable) {
        if (!QByteArray(*variable).startsWith("LD_PRELOAD=") && !QByteArray(*variable).startsWith("ILB_EXIT_ON_PAINT="))
            environment.append(*variable);
    }
    std::vector<char *> envp;
    for (QByteArray &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (timer.elapsed() > 30000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        // Polled rather than waited for, so that a start-up that hangs is killed at the limit.
        ::usleep(200);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

Bench::Side side(QStringList command, QByteArray marker)
{
    return Bench::Side::manualTime([command, marker](benchmark::State &state) {
        for (auto _ : state) {
            const double seconds = startOnce(command, marker);
            if (seconds < 0) {
                state.SkipWithError("the program did not start and paint");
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
    const QString job = home.filePath(QStringLiteral("small.mjf"));
    const QString definition = home.filePath(QStringLiteral("menus.txt"));
    const QSize size = designerWindowSize();
    if (!size.isValid() || !writeFile(job, smallSensorJob()) || !writeFile(definition, menuDefinition())) {
        std::fprintf(stderr, "the designer does not start\n");
        return 1;
    }
    const QStringList designer{QStringLiteral(DESIGNER), job};
    const QStringList bare{QStringLiteral(BARE_WINDOW), definition,
                           TestSupport::dataDir() + QStringLiteral("/Pictures"), QString::number(size.width()),
                           QString::number(size.height())};
    // The first start of each pays for the disk cache and the font cache; it falls on neither side.
    if (startOnce(designer, "Embedded") < 0 || startOnce(bare, "window") < 0) {
        std::fprintf(stderr, "the designer or the bare window does not start and paint\n");
        return 1;
    }
    Bench::compareTime("designer start-up with a small sensor job to its first whole frame", 1.5,
                       side(designer, "Embedded"), side(bare, "window"));
    return Bench::run(argc, argv);
}
