#include "platform/fs/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

// What this program synced, in order: the path of each fsync'd descriptor and whether it was a
// folder. The save's own fsync calls bind to the one below, which passes them on.
struct Synced {
    QString path;
    bool folder;
};
std::mutex syncedMutex;
std::vector<Synced> synced;

int syncfsCalls = 0;

QByteArray contentOf(const QString &file)
{
    QFile input(file);
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray("<absent>");
}

Fs::WriteResult writeText(const QString &file, const QByteArray &content)
{
    return Fs::writeAtomically(file, [&](QIODevice &out) { return out.write(content) == content.size(); });
}

void clearSynced()
{
    std::lock_guard lock(syncedMutex);
    synced.clear();
    syncfsCalls = 0;
}

} // namespace

extern "C" int syncfs(int fd)
{
    using Syncfs = int (*)(int);
    static const auto real = reinterpret_cast<Syncfs>(dlsym(RTLD_NEXT, "syncfs"));
    {
        std::lock_guard lock(syncedMutex);
        ++syncfsCalls;
    }
    return real(fd);
}

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    char target[4096] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    struct stat status {};
    const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    {
        std::lock_guard lock(syncedMutex);
        synced.push_back({length > 0 ? QString::fromLocal8Bit(target, length) : QString(), folder});
    }
    return real(fd);
}

// After the rename, the folder that holds the file is synced, so that a power loss cannot take
// the rename back; for a new file and for one replaced.
TEST(AtomicWrite, SyncsTheFolderAfterTheRename)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = QDir(folder).filePath(QStringLiteral("settings.xml"));
    for (const char *content : {"<new/>", "<replaced/>"}) {
        {
            std::lock_guard lock(syncedMutex);
            synced.clear();
        }
        const Fs::WriteResult result = Fs::writeAtomically(file, [&](QIODevice &out) {
            return out.write(content) == qint64(qstrlen(content));
        });
        ASSERT_TRUE(result) << result.reason.toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray(content));
        std::lock_guard lock(syncedMutex);
        ASSERT_FALSE(synced.empty()) << content;
        EXPECT_TRUE(synced.back().folder) << content;
        EXPECT_EQ(synced.back().path, folder) << content;
    }
}

// A batch holds the files back until its commit, then puts them all in place with one sync of
// the file system and one of each folder; no temporary file is left behind.
TEST(AtomicWrite, BatchReplacesItsFilesAtTheCommit)
{
    QTemporaryDir dir;
    const QDir folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString first = folder.filePath(QStringLiteral("first.xml"));
    const QString second = folder.filePath(QStringLiteral("second.xml"));
    const QString added = folder.filePath(QStringLiteral("added.xml"));
    ASSERT_TRUE(writeText(first, "<old1/>"));
    ASSERT_TRUE(writeText(second, "<old2/>"));
    ASSERT_EQ(::chmod(QFile::encodeName(second).constData(), 0640), 0);
    clearSynced();
    const QString straight = folder.filePath(QStringLiteral("straight.xml"));
    {
        Fs::WriteBatch batch;
        for (const QString &file : {first, second, added})
            batch.take(file);
        // A file the batch does not take is written at once.
        ASSERT_TRUE(writeText(straight, "<straight/>"));
        EXPECT_EQ(contentOf(straight), "<straight/>");
        clearSynced();
        ASSERT_TRUE(writeText(first, "<new1/>"));
        ASSERT_TRUE(writeText(second, "<new2/>"));
        ASSERT_TRUE(writeText(added, "<added/>"));
        // Written twice: the last one counts.
        ASSERT_TRUE(writeText(first, "<newer1/>"));
        EXPECT_TRUE(batch.holds(first));
        EXPECT_TRUE(batch.holds(QDir(folder.filePath(QStringLiteral("."))).filePath(QStringLiteral("added.xml"))));
        EXPECT_FALSE(batch.holds(folder.filePath(QStringLiteral("other.xml"))));
        EXPECT_EQ(contentOf(first), "<old1/>");
        EXPECT_EQ(contentOf(added), "<absent>");
        {
            std::lock_guard lock(syncedMutex);
            EXPECT_TRUE(synced.empty());
        }
        const Fs::WriteResult result = batch.commit();
        ASSERT_TRUE(result) << result.reason.toStdString();
        EXPECT_FALSE(batch.holds(first));
    }
    EXPECT_EQ(contentOf(first), "<newer1/>");
    EXPECT_EQ(contentOf(second), "<new2/>");
    EXPECT_EQ(contentOf(added), "<added/>");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("added.xml"), QStringLiteral("first.xml"), QStringLiteral("second.xml"),
                           QStringLiteral("straight.xml")}));
    std::lock_guard lock(syncedMutex);
    EXPECT_EQ(syncfsCalls, 1);
    ASSERT_EQ(synced.size(), 1U);
    EXPECT_TRUE(synced.front().folder);
    EXPECT_EQ(synced.front().path, folder.path());
}

// What fails is reported: a read-only file and a failed write at once, with nothing staged; a
// file that cannot be put in place at the commit, with the files after it left as they were.
// A batch left without a commit still puts in place what it holds, and an inner batch joins it.
TEST(AtomicWrite, BatchReportsWhatFailsAndCommitsWhenLeft)
{
    QTemporaryDir dir;
    const QDir folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString locked = folder.filePath(QStringLiteral("locked.xml"));
    ASSERT_TRUE(writeText(locked, "<locked/>"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    const QString blocked = folder.filePath(QStringLiteral("blocked.xml"));
    const QString after = folder.filePath(QStringLiteral("after.xml"));
    const QString failed = folder.filePath(QStringLiteral("failed.xml"));
    {
        Fs::WriteBatch batch;
        for (const QString &file : {locked, failed, blocked, after})
            batch.take(file);
        EXPECT_EQ(writeText(locked, "<new/>").failure, Fs::WriteResult::ReadOnly);
        EXPECT_EQ(Fs::writeAtomically(failed, [](QIODevice &) { return false; })
                      .failure,
                  Fs::WriteResult::Io);
        ASSERT_TRUE(writeText(blocked, "<blocked/>"));
        ASSERT_TRUE(writeText(after, "<after/>"));
        // A folder takes the place of the first file before the commit.
        ASSERT_TRUE(folder.mkdir(QStringLiteral("blocked.xml")));
        const Fs::WriteResult result = batch.commit();
        EXPECT_EQ(result.failure, Fs::WriteResult::Io);
        EXPECT_TRUE(result.reason.contains(blocked)) << result.reason.toStdString();
    }
    EXPECT_EQ(contentOf(locked), "<locked/>");
    EXPECT_EQ(contentOf(after), "<absent>");
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("locked.xml")});

    const QString left = folder.filePath(QStringLiteral("left.xml"));
    {
        Fs::WriteBatch outer;
        {
            Fs::WriteBatch inner;
            inner.take(left);
            ASSERT_TRUE(writeText(left, "<left/>"));
            EXPECT_TRUE(inner.commit());
            EXPECT_TRUE(outer.holds(left));
            EXPECT_EQ(contentOf(left), "<absent>");
        }
        EXPECT_EQ(contentOf(left), "<absent>");
    }
    EXPECT_EQ(contentOf(left), "<left/>");
    // Once the batch is gone, writes go straight to disk again.
    ASSERT_TRUE(writeText(left, "<again/>"));
    EXPECT_EQ(contentOf(left), "<again/>");
}
