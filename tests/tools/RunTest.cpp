#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs ./run with the arguments in an environment without a display (unless one is given),
// so that nothing it should not start can start; commands in the folder `first` stand in front
// of the system's.
Outcome run(const QStringList &arguments, const QString &platform = QStringLiteral("offscreen"),
            const QString &first = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!first.isEmpty())
        environment.insert(QStringLiteral("PATH"), first + u':' + environment.value(QStringLiteral("PATH")));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(RUN_SCRIPT), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A machine on which no package is installed yet: dpkg-query knows none, and apt-get and sudo
// only note in apt.log what they were asked.
struct FreshMachine {
    QTemporaryDir folder;

    FreshMachine()
    {
        write(QStringLiteral("dpkg-query"), "exit 1");
        write(QStringLiteral("apt-get"), "echo \"$*\" >>\"$(dirname \"$0\")/apt.log\"");
        write(QStringLiteral("sudo"), "exec \"$@\"");
    }
    void write(const QString &name, const char *body) const
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArray("#!/bin/sh\n") + body + '\n');
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QStringList aptCalls() const
    {
        QFile log(folder.filePath(QStringLiteral("apt.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

TEST(Run, AnswersHelpAndAnUnknownProgramWithItsUsage)
{
    const Outcome help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ./run [PROGRAM [ARGUMENTS...]]\n"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("  halvane   the designer (the default)\n"
                                                 "  fenmirk   the connections manager\n")))
        << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    const Outcome unknown = run({QStringLiteral("designer")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("./run: there is no program \"designer\".\nUsage: ")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());
}

// The command the message offers works as written: xvfb-run is installed before it is offered.
TEST(Run, OnAFreshMachineInstallsThenSaysInOneLineThatThereIsNoDisplay)
{
    const FreshMachine machine;
    ASSERT_TRUE(machine.folder.isValid());
    const Outcome outcome = run({QStringLiteral("fenmirk"), QStringLiteral("-x")}, QString(), machine.folder.path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.count(QLatin1Char('\n')), 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.endsWith(QStringLiteral("xvfb-run -a ./run fenmirk -x\n"))) << outcome.err.toStdString();

    const QStringList calls = machine.aptCalls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.last().startsWith(QStringLiteral("install "))) << calls.last().toStdString();
    EXPECT_TRUE(calls.last().split(u' ').contains(QStringLiteral("xvfb"))) << calls.last().toStdString();
}
