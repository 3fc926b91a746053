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

} // namespace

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
