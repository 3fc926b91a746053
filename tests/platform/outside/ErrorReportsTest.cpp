/*
 * Drives the three reporters (box only, log only, both) with one error and one handler label. A
 * fresh AnsweringPrompts is installed before each call, so a box becomes a recorded question
 * rather than a window. Each log is read back from the temporary folder under its case's name.
 */
#include "platform/outside/AnsweringPrompts.h"
#include "platform/outside/ErrorReports.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Outside;

namespace {

// An unopenable file reads as an empty string, so the "box" case, which writes no log, simply
// fails the contains check.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The box shows the source as the error reached the handler; the log adds the handler's label.
TEST(ErrorReports, BoxLogOrBoth)
{
    QTemporaryDir dir;
    const Com::ComError error(53, QStringLiteral("File not found: a.xml"), QStringLiteral("Fenmirk frmMain.DocOpen() "));
    const QString label = QStringLiteral("  frmMain.ToolbarMainCtl_ToolClick() ");
    const QString boxText = QStringLiteral("Error.\r\nDesc: File not found: a.xml\r\nSource: Fenmirk frmMain.DocOpen() ");
    // The log joins source and label as they stand: the source's trailing space and the label's
    // two leading ones give three spaces before "frmMain.ToolbarMainCtl_ToolClick()".
    const QString logLine = QStringLiteral("\tSOURCE : Fenmirk frmMain.DocOpen()   frmMain.ToolbarMainCtl_ToolClick() \r\n");

    // Each log path is the case's name plus ".Log", and the read inside the loop rebuilds it from
    // that name.
    const struct {
        const char *name;
        Com::ErrorReporter reporter;
        bool box;
        bool log;
    } cases[] = {
        {"box", reportInBox(QStringLiteral("Title")), true, false},
        {"log", reportInLog(dir.filePath(QStringLiteral("log.Log"))), false, true},
        {"both", reportInBoxAndLog(QStringLiteral("Title"), dir.filePath(QStringLiteral("both.Log"))), true, true},
    };
    for (const auto &c : cases) {
        auto prompts = std::make_shared<AnsweringPrompts>();
        Prompts::install(prompts);
        c.reporter(error, label);
        // ASSERT rather than EXPECT, so a missing question stops the test before at(0) is read
        // from an empty list.
        ASSERT_EQ(prompts->questions().size(), c.box ? 1 : 0) << c.name;
        if (c.box) {
            EXPECT_EQ(prompts->questions().at(0).prompt, boxText) << c.name;
            EXPECT_EQ(prompts->questions().at(0).title, QStringLiteral("Title")) << c.name;
            EXPECT_EQ(prompts->questions().at(0).buttons, qint32(vbCritical)) << c.name;
        }
        const QString log = readAll(dir.filePath(QLatin1String(c.name) + QStringLiteral(".Log")));
        EXPECT_EQ(log.contains(logLine), c.log) << c.name << ": " << log.toStdString();
        if (c.log) {
            EXPECT_TRUE(log.contains(QStringLiteral("\tNUMBER : 53\r\n\tSOURCE"))) << c.name;
        }
    }
    // Uninstalling leaves the default, which cancels everything, for whatever runs next rather
    // than this test's recorder.
    Prompts::install(nullptr);
}
