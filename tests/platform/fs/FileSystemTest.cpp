/*
 * Tests the free file-system functions against real files in temporary folders. They cover
 * existence tests that accept backslash-separated paths, the read-only test, the listing of a
 * folder's own files, file identity, the system folder taken from environment variables, and
 * opening only regular files to read. Each test makes its own QTemporaryDir, so no files are
 * shared between tests.
 */
#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"
#include "tests/support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Fs;

TEST(FileSystem, ExistenceTestsTellFilesFromFoldersAndAcceptWindowsPaths)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFile file(dir.filePath(QStringLiteral("sub/a.sk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The same file spelt with backslashes: FileExists must find it, and FolderExists must reject
    // it because it names a file.
    const QString windowsForm = dir.path() + QStringLiteral("\\sub\\a.sk");
    EXPECT_TRUE(FileExists(windowsForm));
    // A folder is not a file, and an empty path is neither a file nor a folder.
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("sub"))));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FolderExists(dir.path() + QStringLiteral("\\sub")));
    EXPECT_FALSE(FolderExists(windowsForm));
    EXPECT_FALSE(FolderExists(QString()));
}

// Read-only by the permission bits, so the answer is the same for root, who may write anything.
TEST(FileSystem, ReadOnlyGoesByThePermissionBits)
{
    QTemporaryDir dir;
    // Each case gives a file's name, the permission bits set on it and the answer expected from
    // FileReadOnly.
    const struct {
        const char *name;
        QFileDevice::Permissions permissions;
        bool readOnly;
    } cases[] = {
        {"owner.mjf", QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
        {"locked.mjf", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true},
        {"bare.mjf", {}, true},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // For bare.mjf this clears every bit; the file must still count as read-only.
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        EXPECT_EQ(FileReadOnly(path), c.readOnly) << c.name;
    }
    // A path with no file behind it, or no path at all, answers false.
    EXPECT_FALSE(FileReadOnly(dir.filePath(QStringLiteral("missing.mjf"))));
    EXPECT_FALSE(FileReadOnly(QString()));
}

TEST(FileSystem, FolderFilesAreOwnFilesSortedByName)
{
    QTemporaryDir dir;
    for (const char *name : {"b.sk", "a.sk", "C.xml"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder.sk"));
    // C.xml comes first because names compare by character code, upper case before lower case, and
    // the folder folder.sk is left out although its name looks like a file's.
    EXPECT_EQ(FolderFiles(dir.path()),
              (QStringList{QStringLiteral("C.xml"), QStringLiteral("a.sk"), QStringLiteral("b.sk")}));
    // A missing folder gives an empty list, not a failure.
    EXPECT_TRUE(FolderFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// A file is known by what it is, not by how its path is spelt: through a link to its folder or as
// a second hard link it is the same file; another file with the same bytes is not, nor is a file
// that is missing, except by the very same path.
TEST(FileSystem, SameFileGoesByTheFilesIdentity)
{
    QTemporaryDir dir;
    // Building every path from the canonical root keeps links in the temporary path out of play,
    // so only the links this test makes matter.
    const QDir root(QFileInfo(dir.path()).canonicalFilePath());
    ASSERT_TRUE(root.mkdir(QStringLiteral("jobs")));
    const QString job = root.filePath(QStringLiteral("jobs/job.mjf"));
    const QString copy = root.filePath(QStringLiteral("jobs/copy.mjf"));
    for (const QString &file : {job, copy}) {
        QFile same(file);
        ASSERT_TRUE(same.open(QIODevice::WriteOnly) && same.write("<Job/>") == 6);
    }
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("jobs")), root.filePath(QStringLiteral("linked"))));
    // A second hard link to job.mjf, made with the system call because QFile::link makes a
    // symbolic link.
    ASSERT_EQ(::link(QFile::encodeName(job).constData(), QFile::encodeName(root.filePath(QStringLiteral("hard.mjf"))).constData()), 0);
    const QString missing = root.filePath(QStringLiteral("jobs/missing.mjf"));
    const struct {
        const char *name;
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {"the same path", job, job, true},
        {"through a link to its folder", root.filePath(QStringLiteral("linked/job.mjf")), job, true},
        {"a second hard link", root.filePath(QStringLiteral("hard.mjf")), job, true},
        {"another file with the same bytes", copy, job, false},
        {"a missing file and a file", missing, job, false},
        {"a file and a missing file", job, missing, false},
        {"a missing file through a link to its folder", root.filePath(QStringLiteral("linked/missing.mjf")), missing, false},
        {"a missing file by the same path", missing, missing, true},
        {"no path", QString(), QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.name;
}

TEST(FileSystem, SystemFolderComesFromTheEnvironment)
{
    // ILBRAND_HOME is saved here and set back at the end, because the process environment is
    // shared by every test in the run.
    const QByteArray saved = qgetenv("ILBRAND_HOME");
    qputenv("ILBRAND_HOME", "/tmp/some/home/");
    // The trailing slash of the variable's value is dropped.
    EXPECT_EQ(GetSpecialFolder(WindowsFolder), QStringLiteral("/tmp/some/home"));
    qunsetenv("ILBRAND_HOME");
    // With ILBRAND_HOME unset, the folder is XDG_CONFIG_HOME with ilbrand appended.
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(GetSpecialFolder(WindowsFolder), QStringLiteral("/tmp/xdg/ilbrand"));
    // Another folder id, here 1, gives an empty string.
    EXPECT_EQ(GetSpecialFolder(1), QString());
    qputenv("ILBRAND_HOME", saved);
}

// Only a regular file is opened to read; a pipe, a device or a folder is refused without being
// opened, so that nothing waits for a writer.
TEST(FileSystem, OnlyRegularFilesAreOpenedToRead)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("a.mjf"));
    {
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<a/>");
    }
    // A FIFO that nothing writes to: opening it to read would block, so the test checks at the end
    // that it was never opened.
    const TestSupport::UnwrittenFifo fifo(dir.filePath(QStringLiteral("x.mjf")));
    ASSERT_TRUE(fifo.made());
    const struct {
        QString path;
        const char *why; // empty: opens
    } cases[] = {
        {regular, ""},
        {fifo.path(), "is not a regular file."},
        {QStringLiteral("/dev/zero"), "is not a regular file."},
        {dir.path(), "is not a regular file."},
        {dir.filePath(QStringLiteral("missing.mjf")), "cannot be read: No such file or directory"},
    };
    for (const auto &c : cases) {
        QFile file(c.path);
        const Fs::Outcome opened = openRegularFile(file);
        // `!*c.why` is true only for the empty reason, so only the regular file is expected to
        // open.
        EXPECT_EQ(opened.ok(), !*c.why) << c.path.toStdString();
        const QString &why = opened.reason();
        // A refusal's reason must contain the path and end with the expected cause; for the
        // missing file that cause ends in the system's error text.
        if (*c.why)
            EXPECT_TRUE(why.contains(c.path) && why.endsWith(QLatin1String(c.why))) << why.toStdString();
        else
            EXPECT_EQ(file.readAll(), QByteArray("<a/>"));
    }
    EXPECT_FALSE(fifo.wasOpened());
}
