/*
 * Runs the lay-system-folder tool as a child process and checks the result on disk. A folder
 * without the settings file is filled in while the files already there are kept, and a folder with
 * one is reported as in use and left as it is.
 */
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so the comparison fails instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Runs lay-system-folder on the source tree's data, into `target` or (when empty) the system
// folder that `home` makes current; gives its output.
QString lay(const QString &target, const QString &home = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set even when empty, so the value inherited from the test's own environment is never passed
    // on.
    environment.insert(QStringLiteral("ILBRAND_HOME"), home);
    process.setProcessEnvironment(environment);
    QStringList arguments{TestSupport::dataDir()};
    if (!target.isEmpty())
        arguments.append(target);
    process.start(QStringLiteral(LAY_SYSTEM_FOLDER), arguments);
    // A timeout of 30 seconds or a non-zero exit yields the tool's error text, which then shows in
    // the failed comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// A folder without settings is laid (a key made meanwhile by a program stays); one with
// settings is in use and stays untouched.
TEST(LaySystemFolder, LaysAnAbsentFolderOnlyAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("home"));
    EXPECT_EQ(lay(target), QStringLiteral("System folder laid in ") + target);
    const QString settings = QDir(target).filePath(QStringLiteral("Ilbrand.xml"));
    EXPECT_TRUE(readFile(settings).contains(target.toUtf8()));

    // The settings are replaced and a language file is removed. Because the settings file alone
    // marks the folder as in use, the second run neither restores the file nor rewrites the
    // settings.
    writeFile(settings, "<Settings>mine</Settings>");
    QFile::remove(QDir(target).filePath(QStringLiteral("Languages/ESP.lng")));
    EXPECT_EQ(lay(target), QStringLiteral("Using the system folder ") + target);
    EXPECT_EQ(readFile(settings), "<Settings>mine</Settings>");
    EXPECT_FALSE(QFile::exists(QDir(target).filePath(QStringLiteral("Languages/ESP.lng"))));

    const QString keyed = dir.filePath(QStringLiteral("keyed"));
    writeFile(keyed + QStringLiteral("/cipher.key"), "KEY");
    writeFile(keyed + QStringLiteral("/Languages/ENG.lng"), "[Mine]");
    // An empty target makes the tool use the folder named by ILBRAND_HOME, and the key and
    // language file already in it survive the laying.
    EXPECT_EQ(lay(QString(), keyed), QStringLiteral("System folder laid in ") + keyed);
    EXPECT_EQ(readFile(keyed + QStringLiteral("/cipher.key")), "KEY");
    EXPECT_EQ(readFile(keyed + QStringLiteral("/Languages/ENG.lng")), "[Mine]");
    EXPECT_TRUE(QFile::exists(keyed + QStringLiteral("/Ilbrand.xml")));
}
