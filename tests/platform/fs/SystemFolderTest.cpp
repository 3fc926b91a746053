/*
 * Tests laySystemFolder, which copies a data folder into a target folder. In Ilbrand.xml the
 * placeholder @ILBRAND_HOME@ becomes the target's path, while the Jobs file keeps it as it is.
 * Each folder that gained an entry is synced, and a missing data folder gives a failed Outcome
 * whose reason names it. The last test checks that TempSystemFolder lays the installed data and
 * sets ILBRAND_HOME to it.
 */
#include "platform/fs/SystemFolder.h"

#include "tests/platform/fs/SyncedFiles.h"
#include "tests/support/TempSystemFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes any missing parent folders first. ASSERT_TRUE here returns only from this helper, not from
// the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns an empty array for a file that cannot be opened, so a missing file compares as empty
// content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SystemFolder, CopiesDataAndFillsInTheAbsolutePath)
{
    QTemporaryDir data;
    QTemporaryDir target;
    writeFile(data.filePath(QStringLiteral("Ilbrand.xml")),
              "<Settings><P>@ILBRAND_HOME@/Templates</P></Settings>");
    writeFile(data.filePath(QStringLiteral("Jobs/Sensor/icon.bin")), "@ILBRAND_HOME@");

    EXPECT_TRUE(Fs::laySystemFolder(data.path(), target.path()));
    EXPECT_EQ(readFile(target.filePath(QStringLiteral("Ilbrand.xml"))),
              "<Settings><P>" + target.path().toUtf8() + "/Templates</P></Settings>");
    EXPECT_EQ(readFile(target.filePath(QStringLiteral("Jobs/Sensor/icon.bin"))), "@ILBRAND_HOME@");
}

// Laying writes as every save does, and then syncs each folder given a new file or folder, the
// one it was laid in too, so that a power loss cannot take back a laid file.
TEST(SystemFolder, SyncsEveryFolderItGaveAnEntry)
{
    QTemporaryDir data;
    QTemporaryDir target;
    writeFile(data.filePath(QStringLiteral("Ilbrand.xml")), "<Settings/>");
    writeFile(data.filePath(QStringLiteral("Jobs/Sensor/icon.bin")), "icon");
    // Canonical paths are needed because the fsync hook records each descriptor's resolved /proc
    // link. The parent is the temporary folder, which gains home.
    const QString parent = QFileInfo(target.path()).canonicalFilePath();
    const QString home = parent + QStringLiteral("/home");
    {
        // Drops syncs from earlier setup or earlier tests, so only those made while laying are
        // counted.
        std::lock_guard lock(FsTesting::syncedMutex);
        FsTesting::synced.clear();
    }
    ASSERT_TRUE(Fs::laySystemFolder(data.path(), home));
    QSet<QString> syncedFolders;
    {
        std::lock_guard lock(FsTesting::syncedMutex);
        for (const FsTesting::Synced &s : FsTesting::synced) {
            if (s.folder)
                syncedFolders.insert(s.path);
        }
    }
    // The synced folders are the parent that gained home, home itself, and each subfolder made.
    // Order and repeats are not checked, since the paths go into a set.
    EXPECT_EQ(syncedFolders, (QSet<QString>{parent, home, home + QStringLiteral("/Jobs"),
                                            home + QStringLiteral("/Jobs/Sensor")}));
    EXPECT_EQ(readFile(home + QStringLiteral("/Jobs/Sensor/icon.bin")), "icon");
    // Nothing staged or left over lies beside the laid entries; Hidden brings dot-named files into
    // the list.
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Ilbrand.xml"), QStringLiteral("Jobs")}));
}

TEST(SystemFolder, ReportsAMissingDataFolder)
{
    QTemporaryDir target;
    const Fs::Outcome laid = Fs::laySystemFolder(target.filePath(QStringLiteral("none")), target.path());
    EXPECT_FALSE(laid);
    EXPECT_TRUE(laid.reason().contains(QStringLiteral("none")));
}

TEST(SystemFolder, TestFolderIsLaidFromTheInstalledDataAndMadeCurrent)
{
    TestSupport::TempSystemFolder folder;
    EXPECT_EQ(qEnvironmentVariable("ILBRAND_HOME"), folder.path());
    const QByteArray settings = readFile(folder.filePath(QStringLiteral("Ilbrand.xml")));
    EXPECT_FALSE(settings.isEmpty());
    EXPECT_FALSE(settings.contains("@ILBRAND_HOME@"));
    EXPECT_TRUE(settings.contains(folder.path().toUtf8()));
}
