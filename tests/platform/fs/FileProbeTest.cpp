/*
 * Checks that a FileProbe gives, for each path, the same answer as FileExists, over real files
 * made in a temporary folder and a list of awkwardly spelt paths.
 */
#include "platform/fs/FileProbe.h"
#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Fs;

// The probe answers as FileExists would, file after file, whatever it has learnt of the folders
// from the files before.
TEST(FileProbe, AnswersAsFileExistsForFilesInAnyFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    for (const char *name : {"top.mjf", "sub/a.mjf", "sub/b.mjf"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString root = dir.path();
    // The list holds a file, a missing file beside real ones, a backslash spelling, folders with
    // and without a trailing slash, two files in one missing folder, a path through "..", a file
    // used as a folder, a relative path, the root and an empty path.
    const QStringList paths = {
        root + QStringLiteral("/sub/a.mjf"),
        root + QStringLiteral("/sub/missing.mjf"),
        root + QStringLiteral("\\sub\\b.mjf"),
        root + QStringLiteral("/sub/deeper"),
        root + QStringLiteral("/sub/"),
        root + QStringLiteral("/gone/a.mjf"),
        root + QStringLiteral("/gone/b.mjf"),
        root + QStringLiteral("/gone/../top.mjf"),
        root + QStringLiteral("/top.mjf/a.mjf"),
        root + QStringLiteral("/top.mjf"),
        QStringLiteral("relative.mjf"),
        QStringLiteral("/"),
        QString(),
    };
    FileProbe probe;
    // The second pass asks every path again, so answers given after the probe has met each folder
    // once must still agree.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &path : paths)
            EXPECT_EQ(probe.fileExists(path), FileExists(path)) << qPrintable(path) << " pass " << pass;
    }
    EXPECT_TRUE(probe.fileExists(root + QStringLiteral("/sub/a.mjf")));
    EXPECT_FALSE(probe.fileExists(root + QStringLiteral("/gone/a.mjf")));
}
