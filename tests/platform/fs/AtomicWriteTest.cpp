#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/StagedFile.h"
#include "tests/support/AsNobody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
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


QByteArray contentOf(const QString &file)
{
    QFile input(file);
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray("<absent>");
}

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

// As a user who may write the file but not its folder, a save writes the file in place, synced,
// rather than fail; where the folder takes a new file, the file is still replaced through a
// staged one; a refused write leaves the file as it was, and a file the user may not write is
// not written. Root writes every folder, so the saves run as "nobody".
TEST(AtomicWrite, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const std::optional<TestSupport::UserIds> user = TestSupport::nobody();
    if (!user)
        GTEST_SKIP() << "no user \"nobody\" to drop to, and root may write every folder";
    struct Case {
        const char *name;
        bool folderTheirs;
        bool fileTheirs;
        bool refused;
        bool written;
        bool inPlace;
    };
    const Case cases[] = {
        {"folder and file theirs: staged and renamed", true, true, false, true, false},
        {"file theirs, folder not: written in place", false, true, false, true, true},
        {"file theirs, folder not, write refused: untouched", false, true, true, false, true},
        {"neither theirs: refused", false, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/jobs");
        const QString file = folder + QStringLiteral("/job.mjf");
        ASSERT_TRUE(QDir().mkdir(folder));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("<old>longer than the new</old>");
        }
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.folderTheirs ? user->uid : 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.fileTheirs ? user->uid : 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);

        // 0: written; 1: the save failed; 2: written in place but not synced.
        const int code = TestSupport::runAsNobody([&] {
            synced.clear();
            const Fs::WriteResult result =
                Fs::writeAtomically(file, [&](QIODevice &out) { return !c.refused && out.write("<new/>") == 6; });
            if (!result)
                return 1;
            const bool fileSynced = std::any_of(synced.begin(), synced.end(),
                                                [&](const Synced &s) { return !s.folder && s.path == file; });
            return c.inPlace && !fileSynced ? 2 : 0;
        });
        ASSERT_NE(code, -1);
        EXPECT_EQ(code, c.written ? 0 : 1);
        EXPECT_EQ(contentOf(file), c.written ? QByteArray("<new/>") : QByteArray("<old>longer than the new</old>"));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(after.st_mode & 07777, 0644u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("job.mjf")});
    }
}

// A save names its staged file so that it is told from a document, locks it while it runs, and
// removes what saves that never ended left in its folder: not what a running save holds, nor a
// file that only looks like one.
TEST(AtomicWrite, ASaveRemovesTheStagedFilesThatStoppedSavesLeft)
{
    QTemporaryDir dir;
    const QDir folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString hash = QLatin1Char('.') + Fs::NameHash(QStringLiteral("Job1.mjf"));
    const QString left = folder.filePath(hash + QStringLiteral(".k3j9x2a7q0.ilbsave"));
    const QString held = folder.filePath(hash + QStringLiteral(".0123456789.ilbsave"));
    const QStringList lookalikes = {hash + QStringLiteral(".ABCDEFGHIJ.ilbsave"), hash.mid(1) + QStringLiteral(".0123456789.ilbsave"),
                                    hash + QStringLiteral(".012345678.ilbsave"), hash + QStringLiteral(".k3j9x2"),
                                    QStringLiteral(".Job3.mjf.0123456789.ilbsave")};
    for (const QString &file : QStringList{left, held} + lookalikes) {
        QFile plain(folder.filePath(file));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    QString ownStaged;
    const QString target = folder.filePath(QStringLiteral("Job4.mjf"));
    const Fs::WriteResult result = Fs::writeAtomically(target, [&](QIODevice &out) {
        const QStringList during = folder.entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : during) {
            if (name.startsWith(QLatin1Char('.') + Fs::NameHash(QStringLiteral("Job4.mjf")) + QLatin1Char('.')))
                ownStaged = name;
        }
        // A sweep while this save runs (another save in the folder) leaves its file alone, and
        // no listing of the folder's files shows it.
        Fs::RemoveLeftStagedFiles(folder.path());
        EXPECT_FALSE(Fs::FolderFiles(folder.path()).contains(ownStaged));
        return out.write("<Job4/>") == 7;
    });
    ASSERT_TRUE(result) << result.reason.toStdString();
    ::close(holder);
    EXPECT_TRUE(Fs::IsStagedFile(ownStaged)) << ownStaged.toStdString();
    EXPECT_EQ(contentOf(target), "<Job4/>");
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(held));
    for (const QString &file : lookalikes) {
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(file))) << file.toStdString();
        EXPECT_FALSE(Fs::IsStagedFile(file)) << file.toStdString();
    }
    EXPECT_FALSE(Fs::FolderFiles(folder.path()).contains(QFileInfo(held).fileName()));
    EXPECT_TRUE(Fs::FolderFiles(folder.path()).contains(lookalikes.first()));
}

// Pending files reserved ahead: one each for the writable targets, empty, named as their
// target's pending files for the owner and with its permissions, and their folder synced once
// for them all; a write into one held then syncs no folder, and a failed one empties it.
TEST(AtomicWrite, ReservedPendingFilesShareOneFolderSync)
{
    QTemporaryDir dir;
    const QDir folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString existing = folder.filePath(QStringLiteral("Job1.mjf"));
    const QString created = folder.filePath(QStringLiteral("Job2.mjf"));
    const QString readOnly = folder.filePath(QStringLiteral("Job3.mjf"));
    for (const QString &file : {existing, readOnly}) {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    {
        std::lock_guard lock(syncedMutex);
        synced.clear();
    }
    const QString owner = QStringLiteral("http://server");
    Fs::PendingReservations reserved;
    const Fs::WriteResult result = Fs::reservePending({existing, created, existing, readOnly}, owner, reserved);
    ASSERT_TRUE(result) << result.reason.toStdString();
    {
        std::lock_guard lock(syncedMutex);
        ASSERT_EQ(synced.size(), 1u);
        EXPECT_TRUE(synced.front().folder);
        EXPECT_EQ(synced.front().path, folder.path());
        synced.clear();
    }
    ASSERT_EQ(reserved.size(), 2);
    Fs::PendingFile held;
    ASSERT_TRUE(Fs::PendingFile::hold(existing, owner, false, held, reserved));
    ASSERT_TRUE(held.isHeld());
    EXPECT_TRUE(reserved.contains(held.path()));
    EXPECT_TRUE(Fs::IsPendingFileOf(QFileInfo(held.path()).fileName(), owner));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(held.path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_size, 0);

    const Fs::WriteResult written = held.write([](QIODevice &out) { return out.write("<Job1/>") == 7; });
    ASSERT_TRUE(written) << written.reason.toStdString();
    EXPECT_EQ(contentOf(held.path()), "<Job1/>");
    EXPECT_FALSE(held.write([](QIODevice &) { return false; }));
    EXPECT_EQ(contentOf(held.path()), "");
    {
        std::lock_guard lock(syncedMutex);
        EXPECT_TRUE(synced.empty());
    }
    // Let go empty, it goes; the reservation not used goes with dropReserved.
    const QString path = held.path();
    held.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    Fs::dropReserved(reserved);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("Job1.mjf"), QStringLiteral("Job3.mjf")}));
}

// The system writes what room is left and refuses only the write after it (a full disk; here
// the size limit of the process): every write of this layer names the system's reason, and a
// replaced file is left as it was.
TEST(AtomicWrite, AWriteCutShortNamesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Job.mjf"));
    {
        QFile plain(target);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("<Job/>");
    }
    const QByteArray big(1 << 20, 'x');
    const auto writeBig = [&big](QIODevice &out) { return out.write(big) == big.size(); };
    Fs::PendingFile held;
    ASSERT_TRUE(Fs::PendingFile::hold(target, QStringLiteral("http://server"), true, held));
    const struct {
        const char *write;
        std::function<Fs::WriteResult()> run;
    } cases[] = {
        {"atomically", [&] { return Fs::writeAtomically(target, writeBig); }},
        {"pending", [&] { return held.write(writeBig); }},
    };
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        rlimit small = limit;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const Fs::WriteResult result = c.run();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason.toStdString(), std::strerror(EFBIG));
    }
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(contentOf(target), "<Job/>");
}
