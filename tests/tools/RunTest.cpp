#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs ./run with the arguments in an environment without a display (unless one is given),
// so that nothing it should not start can start.
Outcome run(const QStringList &arguments, const QString &platform = QStringLiteral("offscreen"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

} // namespace

TEST(Run, AnswersHelpAndAnUnknownProgramWithItsUsage)
{
    const Outcome help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ./run [PROGRAM [ARGUMENTS...]]\n"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("  fenmirk   the connections manager")));
    EXPECT_TRUE(help.err.isEmpty());

    const Outcome unknown = run({QStringLiteral("designer")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("./run: there is no program \"designer\".\nUsage: ")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());
}

TEST(Run, SaysInOneLineThatThereIsNoDisplay)
{
    const Outcome outcome = run({QStringLiteral("fenmirk"), QStringLiteral("-x")}, QString());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.count(QLatin1Char('\n')), 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.endsWith(QStringLiteral("xvfb-run -a ./run fenmirk -x\n"))) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.isEmpty());
}
