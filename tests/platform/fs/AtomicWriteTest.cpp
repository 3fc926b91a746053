#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/RecoveryCopy.h"
#include "platform/fs/SeenFile.h"
#include "platform/fs/StagedFile.h"
#include "tests/platform/fs/SyncedFiles.h"
#include "tests/support/ChildCode.h"
#include "tests/support/FileContent.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

using namespace FsTesting;

namespace {

// A save refused while another program holds the file: that program named where the system tells it.
const QRegularExpression SavingElsewhere(QStringLiteral(
    "^another program( \\(PID \\d+(, [^)]+)?\\))? is saving it; save again once that save is done\\.$"));


QByteArray contentOf(const QString &file)
{
    QFile input(file);
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray("<absent>");
}

// A system folder of the user's own beside the files a test saves as that user: the recovery
// copies of saves in place go there.
QString userHome(const QString &folder)
{
    const QString home = folder + QStringLiteral("/home");
    return QDir().mkdir(home) && TestSupport::handOver(home) ? home : QString();
}

// Runs `work` as the user (TestSupport::runUnprivileged) with `home` as the system folder.
int runAsUser(const QString &home, const std::function<int()> &work)
{
    return TestSupport::runUnprivileged([&] {
        qputenv("ILBRAND_HOME", QFile::encodeName(home));
        return work();
    });
}

// The system folder `home` while it lives.
class HomeFor {
public:
    explicit HomeFor(const QString &home) : m_previous(qgetenv("ILBRAND_HOME"))
    {
        qputenv("ILBRAND_HOME", QFile::encodeName(home));
    }
    ~HomeFor() { qputenv("ILBRAND_HOME", m_previous); }
    HomeFor(const HomeFor &) = delete;
    HomeFor &operator=(const HomeFor &) = delete;

private:
    QByteArray m_previous;
};

QStringList recoveryFiles(const QString &home)
{
    return QDir(home + QStringLiteral("/Recovery")).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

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
        }, Fs::Expected::confirmed());
        ASSERT_TRUE(result) << result.reason().toStdString();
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
// not written. The permission bits say what the user may write; root passes every check, so
// root's saves run as "nobody".
TEST(AtomicWrite, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    struct Case {
        const char *name;
        mode_t folderMode;
        mode_t fileMode;
        QByteArray content;
        bool refused;
        bool written;
        bool inPlace;
    };
    const QByteArray longer = "<new>" + QByteArray(9000, 'n') + "</new>";
    const Case cases[] = {
        {"folder and file writable: staged and renamed", 0755, 0644, "<new/>", false, true, false},
        {"file writable, folder not: written in place", 0555, 0644, "<new/>", false, true, true},
        {"file writable, folder not, longer: written in place", 0555, 0644, longer, false, true, true},
        {"file writable, folder not, write refused: untouched", 0555, 0644, "<new/>", true, false, true},
        {"neither writable: refused", 0555, 0444, "<new/>", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/jobs");
        const QString file = folder + QStringLiteral("/job.mjf");
        const QString home = userHome(QFileInfo(dir.path()).canonicalFilePath());
        ASSERT_FALSE(home.isEmpty());
        ASSERT_TRUE(QDir().mkdir(folder));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("<old>longer than the new</old>");
        }
        ASSERT_TRUE(TestSupport::handOver(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);

        // 0: written; 1: the save failed; 2: written in place but not synced; 3: the stamp it
        // gives is not the written file's.
        const int code = runAsUser(home, [&] {
            synced.clear();
            const Fs::WriteResult result = Fs::writeAtomically(
                file, [&](QIODevice &out) { return !c.refused && out.write(c.content) == c.content.size(); }, Fs::Expected::confirmed());
            if (!result)
                return 1;
            if (!result.seen || result.seen->stamp != Fs::FileStamp::of(QFile::encodeName(file)))
                return 3;
            const bool fileSynced = std::any_of(synced.begin(), synced.end(),
                                                [&](const Synced &s) { return !s.folder && s.path == file; });
            return c.inPlace && !fileSynced ? 2 : 0;
        });
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_NE(code, -1);
        EXPECT_EQ(code, c.written ? 0 : 1);
        EXPECT_EQ(contentOf(file), c.written ? c.content : QByteArray("<old>longer than the new</old>"));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(left, QStringList{QStringLiteral("job.mjf")});
        EXPECT_EQ(recoveryFiles(home), QStringList());
    }
}

namespace {

// What fails an in-place save once its content is gathered, and the system's error for it.
enum class Fault { FullDisk, SizeLimit, NoCopy, SyncRefused };
struct InPlaceFault {
    const char *name;
    Fault fault;
    int error;
};

void PrintTo(const InPlaceFault &fault, std::ostream *out)
{
    *out << fault.name;
}

// Writes a file into `folder` until its file system takes no more.
bool fillUp(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    return filler.error() == QFileDevice::ResourceError || filler.error() == QFileDevice::WriteError;
}

class AnInPlaceSaveThatFails : public testing::TestWithParam<InPlaceFault> {};

} // namespace

// A save in place that the system refuses, on a disk that fills up, past the process's file-size
// limit, where its recovery copy cannot be kept (the system folder takes no new file) or at the
// sync, names the system's error and leaves the file byte for byte as it was, with no recovery
// copy left, its modification time included: the room for the longer content is reserved and the
// copy kept before a byte is overwritten, so that the full disk, the size limit and the copy
// refuse the save while the file is untouched; the old bytes and the time are put back when the
// sync fails.
// The disk is a small file system that really fills; the size limit and the refused sync hold
// for root too.
TEST_P(AnInPlaceSaveThatFails, NamesTheSystemsErrorAndLeavesTheFileAsItWas)
{
    const InPlaceFault &c = GetParam();
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString disk = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/disk");
    const QString home = userHome(QFileInfo(dir.path()).canonicalFilePath());
    ASSERT_FALSE(home.isEmpty());
    ASSERT_TRUE(QDir().mkdir(disk));
    ASSERT_TRUE(TestSupport::handOver(disk));
    const QString folder = disk + QStringLiteral("/jobs");
    const QString file = folder + QStringLiteral("/job.mjf");
    const QByteArray old = "<Job><Description>" + QByteArray(3000, 'o') + "</Description></Job>";
    const QByteArray longer = "<Job><Description>" + QByteArray(5700, 'n') + "</Description></Job>";

    // 0: refused with the system's error, the file as it was; 1: saved; 2: another error named;
    // 3: the file changed; 4: a file left beside it; 5: its modification time changed; 6: a
    // recovery copy left; 10: the job not laid; 11: the disk not filled.
    const timespec longAgo{1000000000, 0};
    const auto save = [&] {
        qputenv("ILBRAND_HOME", QFile::encodeName(home));
        if (!QDir().mkdir(folder))
            return 10;
        if (QFile job(file); !job.open(QIODevice::WriteOnly) || job.write(old) != old.size())
            return 10;
        const timespec times[2] = {longAgo, longAgo};
        if (::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) != 0)
            return 10;
        if (c.fault == Fault::FullDisk && !fillUp(disk))
            return 11;
        if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0)
            return 10;
        if (c.fault == Fault::SizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
        }
        if (c.fault == Fault::SyncRefused)
            refuseNextSyncOf(file);
        if (c.fault == Fault::NoCopy && ::chmod(QFile::encodeName(home).constData(), 0555) != 0)
            return 10;
        const Fs::WriteResult result =
            Fs::writeAtomically(file, [&](QIODevice &out) { return out.write(longer) == longer.size(); }, Fs::Expected::confirmed());
        if (result)
            return 1;
        const QString lead =
            c.fault == Fault::NoCopy
                ? QStringLiteral("its folder takes no new file, and its content could not first be kept in \"") + home
                      + QStringLiteral("/Recovery\": ")
                : QString();
        if (result.reason() != lead + QString::fromLocal8Bit(std::strerror(c.error))) {
            std::fprintf(stderr, "the save said: %s\n", qPrintable(result.reason()));
            return 2;
        }
        if (const QByteArray now = contentOf(file); now != old) {
            std::fprintf(stderr, "the file is now %lld bytes: %s\n", qlonglong(now.size()), now.left(40).constData());
            return 3;
        }
        if (QDir(folder).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("job.mjf")})
            return 4;
        struct stat after {};
        if (::stat(QFile::encodeName(file).constData(), &after) != 0 || after.st_mtim.tv_sec != longAgo.tv_sec)
            return 5;
        return recoveryFiles(home).isEmpty() ? 0 : 6;
    };
    const int code = c.fault == Fault::FullDisk ? TestSupport::runOnSmallFileSystem(disk, 64 * 1024, save)
                                                : TestSupport::runUnprivileged(save);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    if (code == TestSupport::CouldNotMount)
        GTEST_SKIP() << "this system lets the test mount no small file system: the full disk is not tried";
    ASSERT_NE(code, -1);
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(AtomicWrite, AnInPlaceSaveThatFails,
                         testing::Values(InPlaceFault{"DiskFull", Fault::FullDisk, ENOSPC},
                                         InPlaceFault{"SizeLimitReached", Fault::SizeLimit, EFBIG},
                                         InPlaceFault{"NoCopyKept", Fault::NoCopy, EACCES},
                                         InPlaceFault{"SyncRefused", Fault::SyncRefused, EIO}),
                         [](const testing::TestParamInfo<InPlaceFault> &info) { return info.param.name; });

namespace {

// A job in a folder that takes no new file, and a system folder, both the user's own: a save of
// the job as that user (runAsUser) is written in place.
class InPlaceJob {
public:
    explicit InPlaceJob(const QByteArray &old)
    {
        const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
        m_folder = root + QStringLiteral("/jobs");
        file = m_folder + QStringLiteral("/job.mjf");
        home = userHome(root);
        QFile job(file);
        laid = ::chmod(QFile::encodeName(root).constData(), 0755) == 0 && !home.isEmpty() && QDir().mkdir(m_folder)
               && job.open(QIODevice::WriteOnly) && job.write(old) == old.size() && job.flush()
               && TestSupport::handOver(m_folder) && ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
    }
    ~InPlaceJob() { ::chmod(QFile::encodeName(m_folder).constData(), 0755); }
    InPlaceJob(const InPlaceJob &) = delete;
    InPlaceJob &operator=(const InPlaceJob &) = delete;

    // The copies the next start of the user's program names.
    QList<Fs::LeftCopy> leftCopies() const
    {
        const HomeFor user(home);
        return Fs::leftRecoveryCopies();
    }

    QString file;
    QString home;
    bool laid = false;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

// A save whose put-back fails too: the disk, what its new content is against the old, and
// whether the failed writes changed the file's bytes.
struct PutBackFault {
    const char *name;
    int error;
    qsizetype oldLength;
    qsizetype newLength;
    std::function<void(const QString &file)> disk;
    bool damages = true;
};

void PrintTo(const PutBackFault &fault, std::ostream *out)
{
    *out << fault.name;
}

class AnInPlaceSaveWhosePutBackFails : public testing::TestWithParam<PutBackFault> {};

QByteArray jobOf(char fill, qsizetype length)
{
    return "<Job><Description><![CDATA[" + QByteArray(length, fill) + "]]></Description></Job>";
}

// Saves `content` over `file`: 0 when saved, 1 when not and its reason is written to `said`.
int saveOver(const QString &file, const QByteArray &content, const QString &said)
{
    const Fs::WriteResult result =
        Fs::writeAtomically(file, [&](QIODevice &out) { return out.write(content) == content.size(); }, Fs::Expected::confirmed());
    if (result)
        return 0;
    QFile note(said);
    return note.open(QIODevice::WriteOnly) && note.write(result.reason().toUtf8()) > 0 ? 1 : 2;
}

} // namespace

// A save in place that fails and cannot put the old bytes back whole either says that the file
// may be damaged and names the recovery copy that holds its old content, kept in the user's
// system folder beside a link to the file; the next start does not name it again, nor removes it. On a full
// copy-on-write disk rewriting a byte takes room, so the put-back meets the full disk too; a
// shorter content cut before its sync fails has its freed room taken meanwhile. A disk full
// before the first byte of the new content leaves nothing to put back: the file holds its old
// bytes, and the save is a refusal that names the system's reason alone, its copy removed. The
// disks are the test's own writes, refused as those would be (no copy-on-write file system can
// be made here).
TEST_P(AnInPlaceSaveWhosePutBackFails, SaysTheFileMayBeDamagedOnlyWhenItChanged)
{
    const PutBackFault &c = GetParam();
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    const QByteArray old = jobOf('o', c.oldLength);
    const QByteArray content = jobOf('n', c.newLength);
    InPlaceJob job(old);
    ASSERT_TRUE(job.laid);
    const QString said = job.home + QStringLiteral("/said");
    const int code = runAsUser(job.home, [&] {
        c.disk(job.file);
        return saveOver(job.file, content, said);
    });
    ASSERT_EQ(code, 1);
    const QString reason = QString::fromUtf8(contentOf(said));
    if (!c.damages) {
        EXPECT_EQ(reason.toStdString(), std::strerror(c.error));
        EXPECT_EQ(contentOf(job.file), old);
        EXPECT_EQ(recoveryFiles(job.home), QStringList());
        return;
    }
    // The injected disk did damage the file: the row shows what the copy is for.
    EXPECT_NE(contentOf(job.file), old);
    const QString lead = QString::fromLocal8Bit(std::strerror(c.error))
                         + QStringLiteral("; the file may be damaged: its content before this save is kept in \"");
    ASSERT_TRUE(reason.startsWith(lead) && reason.endsWith(QStringLiteral("\"."))) << reason.toStdString();
    const QString copy = reason.mid(lead.size()).chopped(2);
    EXPECT_EQ(QFileInfo(copy).absolutePath(), job.home + QStringLiteral("/Recovery"));
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("job.mjf."))) << copy.toStdString();
    EXPECT_EQ(contentOf(copy), old);
    ASSERT_TRUE(copy.endsWith(QStringLiteral(".recovery"))) << copy.toStdString();
    EXPECT_EQ(QFileInfo(copy.chopped(9) + QStringLiteral(".named")).symLinkTarget(), job.file);
    EXPECT_TRUE(job.leftCopies().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(copy));
}

INSTANTIATE_TEST_SUITE_P(
    AtomicWrite, AnInPlaceSaveWhosePutBackFails,
    testing::Values(PutBackFault{"FullCopyOnWriteDisk", ENOSPC, 3000, 5700,
                                 [](const QString &file) { onWritesTo(file, Disk::FullCopyOnWrite, 1000); }},
                    PutBackFault{"FullCopyOnWriteDiskThatTookNoByte", ENOSPC, 3000, 5700,
                                 [](const QString &file) { onWritesTo(file, Disk::FullCopyOnWrite, 0); }, false},
                    PutBackFault{"ShorterContentWhoseSyncFails", EIO, 40000, 5000,
                                 [](const QString &file) {
                                     refuseNextSyncOf(file);
                                     onWritesTo(file, Disk::NoNewRoom);
                                 }}),
    [](const testing::TestParamInfo<PutBackFault> &info) { return info.param.name; });

// A save in place killed at any point leaves the file's old content or its new one, or a copy of
// the old content, complete and linked to the file, that the next start names; a copy killed
// before it was complete is removed by that start without a word, the file untouched.
TEST(AtomicWrite, ASaveInPlaceKilledLeavesTheFileWholeOrItsOldContentNamed)
{
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    const QByteArray old = jobOf('o', 6000);
    struct Case {
        const char *name;
        QByteArray content;
        bool inCopy;
        qint64 bytes; // written before the kill; 0: killed at the file's sync
    };
    const Case cases[] = {
        {"while its copy is written", jobOf('n', 9000), true, 100},
        {"at the overwrite's first byte", jobOf('n', 9000), false, 1},
        {"inside the overwrite", jobOf('n', 9000), false, 3000},
        {"inside the overwrite of a shorter content", jobOf('n', 2000), false, 1500},
        {"at the file's sync", jobOf('n', 2000), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InPlaceJob job(old);
        ASSERT_TRUE(job.laid);
        const int code = runAsUser(job.home, [&] {
            if (c.bytes == 0)
                killAtNextSyncOf(job.file);
            else
                onWritesTo(c.inCopy ? job.home + QStringLiteral("/Recovery/") : job.file, Disk::KillAfter, c.bytes);
            // Killed before it returns.
            std::ignore = Fs::writeAtomically(
                job.file, [&](QIODevice &out) { return out.write(c.content) == c.content.size(); }, Fs::Expected::confirmed());
            return 0;
        });
        EXPECT_EQ(code, -1) << "the save was not killed";
        const QByteArray now = contentOf(job.file);
        const QList<Fs::LeftCopy> left = job.leftCopies();
        for (const Fs::LeftCopy &copy : left) {
            EXPECT_EQ(copy.original, job.file);
            EXPECT_EQ(contentOf(copy.copy), old);
        }
        if (now != old && now != c.content) {
            EXPECT_EQ(left.size(), 1) << "the file is mixed and no copy is named: " << now.left(60).constData();
        }
        if (c.inCopy) {
            EXPECT_EQ(now, old);
            EXPECT_EQ(recoveryFiles(job.home), QStringList());
        }
    }
}

// Two programs saving one file in place never write over one another: while the first is between
// writing its content over the file and cutting it to its length, the second is refused with a
// reason that says so, and leaves the file and the copies to the first; once the first ended,
// however it ended, the second saves. Both saving at once, the first one's cut would lengthen the
// second one's content with NUL bytes, and both would say they saved.
TEST(AtomicWrite, TwoSavesInPlaceOfOneFileNeverWriteOverOneAnother)
{
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    const QByteArray old = jobOf('o', 3000);
    const QByteArray first = jobOf('a', 6000);
    const QByteArray second = jobOf('b', 100);
    const struct {
        const char *name;
        int ending; // the signal that ends the first save's stop
    } cases[] = {{"the first save goes on", SIGCONT}, {"the first save dies", SIGKILL}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InPlaceJob job(old);
        ASSERT_TRUE(job.laid);
        const QString said = job.home + QStringLiteral("/said");
        const pid_t firstSave = TestSupport::startUnprivileged([&] {
            qputenv("ILBRAND_HOME", QFile::encodeName(job.home));
            onWritesTo(job.file, Disk::StopAfter, first.size());
            return saveOver(job.file, first, said);
        });
        ASSERT_GT(firstSave, 0);
        int status = 0;
        while (::waitpid(firstSave, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSTOPPED(status)) << "the first save ended before its cut";
        EXPECT_EQ(contentOf(job.file).left(first.size()), first);

        const int secondCode = runAsUser(job.home, [&] { return saveOver(job.file, second, said); });
        EXPECT_EQ(secondCode, 1);
        const QString refusal = QString::fromUtf8(contentOf(said));
        EXPECT_TRUE(SavingElsewhere.match(refusal).hasMatch()) << refusal.toStdString();
        EXPECT_EQ(recoveryFiles(job.home).size(), 2) << "the first save's copy and its link alone";
        ::kill(firstSave, c.ending);
        EXPECT_EQ(TestSupport::finish(firstSave), c.ending == SIGCONT ? 0 : -1);
        if (c.ending == SIGCONT) {
            EXPECT_EQ(contentOf(job.file), first);
            EXPECT_EQ(recoveryFiles(job.home), QStringList());
        }
        EXPECT_EQ(runAsUser(job.home, [&] { return saveOver(job.file, second, said); }), 0);
        EXPECT_EQ(contentOf(job.file), second);
    }
}

namespace {

// Reads one byte, again when interrupted: whether it came (none once the other end is closed).
bool readByte(int fd)
{
    char byte = 0;
    ssize_t got;
    do
        got = ::read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1;
}

// Saves `mine` over `file`, given the file as it is, while another program, started from the
// save's write (the file held between its check and its rename), sees the file, tries to save
// `theirs` over it given what it saw and then as if it had found none, and once this save is done
// tries the first again. 0 when this save went through, its result the file as written, the other program's two
// first saves were refused as the file held and its last as changed; else what went wrong: 1, 2, 3
// for the other's first, second or last save, 4 when it saw no file or could not be told, 5 for
// this save's failure, 6 when the file is not what this save wrote, 7 for a result that is not
// the file, -1 when the other program did not end normally.
int saveWhileAnotherSaves(const QString &file, const QByteArray &mine, const QByteArray &theirs)
{
    int said[2] = {-1, -1};
    int told[2] = {-1, -1};
    const auto closeAll = [&] {
        for (const int fd : {said[0], said[1], told[0], told[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    };
    if (::pipe2(said, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0) {
        closeAll();
        return 4;
    }
    const auto other = [&] {
        // Told once this save is done, or this process gone.
        ::close(told[1]);
        const std::optional<Fs::SeenFile> seen = TestSupport::seenNow(file);
        const auto writeTheirs = [&](QIODevice &out) { return out.write(theirs) == theirs.size(); };
        const auto refusedAsHeld = [](const Fs::WriteResult &result) {
            const bool refused = !result && SavingElsewhere.match(result.reason()).hasMatch();
            if (!refused)
                std::fprintf(stderr, "the other program's save said: \"%s\"\n", qPrintable(result.reason()));
            return refused;
        };
        int code = !seen                                                            ? 4
                   : !refusedAsHeld(Fs::writeAtomically(file, writeTheirs, Fs::Expected::state(*seen))) ? 1
                   : !refusedAsHeld(Fs::writeAtomically(file, writeTheirs, Fs::Expected::noFile()))         ? 2
                                                                                  : 0;
        if (::write(said[1], "t", 1) != 1 || !readByte(told[0]))
            return 4;
        if (code == 0 && !Fs::writeAtomically(file, writeTheirs, Fs::Expected::state(*seen)).changed())
            code = 3;
        return code;
    };
    pid_t child = -1;
    const Fs::WriteResult result = Fs::writeAtomically(
        file,
        [&](QIODevice &out) {
            child = ::fork();
            if (child == 0)
                ::_exit(TestSupport::childCode(other));
            // Its end alone: a child that dies unheard is read as such.
            ::close(std::exchange(said[1], -1));
            // Its two first saves come while this one holds the file.
            return child > 0 && readByte(said[0]) && out.write(mine) == mine.size();
        },
        Fs::Expected::state(*TestSupport::seenNow(file)));
    std::ignore = ::write(told[1], "g", 1);
    closeAll();
    const int code = TestSupport::finish(child);
    if (code != 0)
        return code > 0 ? code : -1;
    if (!result) {
        std::fprintf(stderr, "the save said: %s\n", qPrintable(result.reason()));
        return 5;
    }
    if (contentOf(file) != mine)
        return 6;
    return result.seen && result.seen->stamp == Fs::FileStamp::of(QFile::encodeName(file)) ? 0 : 7;
}

} // namespace

// Another program's save of a file that this one holds between its check and its rename (in its
// write) is refused, with a reason that says so, given what it saw of the file or not, and this
// save goes through; that program's save given what it saw is then refused as changed, since the
// file is no longer so. The same in place, in a folder that takes no new file (as the user, for
// root too). Without the hold, the other program's save would go through in between and this one
// rename over it.
TEST(AtomicWrite, ASaveOfAFileAnotherProgramHoldsToReplaceIsRefused)
{
    const QByteArray old = jobOf('o', 3000);
    const QByteArray first = jobOf('a', 4000);
    const QByteArray second = jobOf('b', 100);
    if (!TestSupport::unprivilegedUser())
        GTEST_SKIP() << "no user \"nobody\" for root to drop to, and root may write every folder";
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "staged and renamed");
        InPlaceJob job(old);
        ASSERT_TRUE(job.laid);
        if (!inPlace) {
            ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(job.file).absolutePath()).constData(), 0755), 0);
        }
        const int code = runAsUser(job.home, [&] { return saveWhileAnotherSaves(job.file, first, second); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(contentOf(job.file), first);
        EXPECT_EQ(recoveryFiles(job.home), QStringList());
    }
}

// Copies kept for two files of one name (two folders, or two programs saving one file) never
// share a name; each names its own file, also for a name as long as a folder takes, and one
// its save still holds is not listed as left.
TEST(AtomicWrite, RecoveryCopiesOfFilesWithOneNameAreTheirOwn)
{
    QTemporaryDir dir;
    const QDir root(QFileInfo(dir.path()).canonicalFilePath());
    const HomeFor user(root.filePath(QStringLiteral("home")));
    const QString longName = QString(251, QLatin1Char('j')) + QStringLiteral(".mjf");
    const QStringList files = {root.filePath(QStringLiteral("a/job.mjf")), root.filePath(QStringLiteral("b/job.mjf")),
                               root.filePath(QStringLiteral("a/job.mjf")), root.filePath(QStringLiteral("a/") + longName)};
    {
        std::vector<std::unique_ptr<Fs::RecoveryCopy>> left;
        for (const QString &file : files) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile now(file);
            ASSERT_TRUE(now.open(QIODevice::WriteOnly));
            now.write("<new/>");
            left.push_back(std::make_unique<Fs::RecoveryCopy>());
            const Fs::Outcome kept = left.back()->keep(file, "<old>" + file.toUtf8() + "</old>");
            ASSERT_TRUE(kept) << kept.reason().toStdString();
        }
        EXPECT_TRUE(Fs::leftRecoveryCopies().isEmpty()) << "held by their saves";
    }
    // Let go without a word, as a kill leaves them.
    QList<Fs::LeftCopy> copies = Fs::leftRecoveryCopies();
    ASSERT_EQ(copies.size(), files.size());
    QSet<QString> named;
    for (const Fs::LeftCopy &copy : copies) {
        named.insert(copy.copy);
        EXPECT_EQ(contentOf(copy.copy), "<old>" + copy.original.toUtf8() + "</old>");
        EXPECT_TRUE(QFileInfo(copy.copy).fileName().startsWith(QFileInfo(copy.original).fileName().left(200)));
        EXPECT_TRUE(files.contains(copy.original)) << copy.original.toStdString();
    }
    EXPECT_EQ(named.size(), files.size());
}

// A save names its staged file so that it is told from a document, locks it while it runs, and
// removes what saves that never ended left in its folder: not what a running save holds, nor a
// file that only looks like one.
TEST(AtomicWrite, ASaveRemovesTheStagedFilesThatStoppedSavesLeft)
{
    QTemporaryDir dir;
    const QDir folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString hash = QLatin1Char('.') + Fs::nameHash(QStringLiteral("Job1.mjf"));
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
            if (name.startsWith(QLatin1Char('.') + Fs::nameHash(QStringLiteral("Job4.mjf")) + QLatin1Char('.')))
                ownStaged = name;
        }
        // A sweep while this save runs (another save in the folder) leaves its file alone, and
        // no listing of the folder's files shows it.
        Fs::removeLeftStagedFiles(folder.path());
        EXPECT_FALSE(Fs::FolderFiles(folder.path()).contains(ownStaged));
        return out.write("<Job4/>") == 7;
    }, Fs::Expected::confirmed());
    ASSERT_TRUE(result) << result.reason().toStdString();
    ::close(holder);
    EXPECT_TRUE(Fs::isStagedFile(ownStaged)) << ownStaged.toStdString();
    EXPECT_EQ(contentOf(target), "<Job4/>");
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(held));
    for (const QString &file : lookalikes) {
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(file))) << file.toStdString();
        EXPECT_FALSE(Fs::isStagedFile(file)) << file.toStdString();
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
    const Fs::Result<Fs::PendingReservations> reserved =
        Fs::reservePending({existing, created, existing, readOnly}, owner);
    ASSERT_TRUE(reserved) << reserved.reason().toStdString();
    {
        std::lock_guard lock(syncedMutex);
        ASSERT_EQ(synced.size(), 1u);
        EXPECT_TRUE(synced.front().folder);
        EXPECT_EQ(synced.front().path, folder.path());
        synced.clear();
    }
    ASSERT_EQ(reserved->size(), 2);
    Fs::Result<Fs::PendingFile> pending = Fs::PendingFile::hold(existing, owner, false, *reserved);
    ASSERT_TRUE(pending);
    Fs::PendingFile &held = *pending;
    ASSERT_TRUE(held.isHeld());
    EXPECT_TRUE(reserved->contains(held.path()));
    EXPECT_TRUE(Fs::isPendingFileOf(QFileInfo(held.path()).fileName(), owner));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(held.path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_size, 0);

    const Fs::Outcome written = held.write([](QIODevice &out) { return out.write("<Job1/>") == 7; });
    ASSERT_TRUE(written) << written.reason().toStdString();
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
    Fs::dropReserved(*reserved);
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
    Fs::Result<Fs::PendingFile> pending = Fs::PendingFile::hold(target, QStringLiteral("http://server"), true);
    ASSERT_TRUE(pending);
    Fs::PendingFile &held = *pending;
    const struct {
        const char *write;
        std::function<Fs::Outcome()> run;
    } cases[] = {
        {"atomically", [&] { return Fs::writeAtomically(target, writeBig, Fs::Expected::confirmed()); }},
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
        const Fs::Outcome result = c.run();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason().toStdString(), std::strerror(EFBIG));
    }
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(contentOf(target), "<Job/>");
}
