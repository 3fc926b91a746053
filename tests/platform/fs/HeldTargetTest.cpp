#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/HeldTarget.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/SeenFile.h"
#include "tests/designer/server/RecordHolder.h"
#include "tests/support/ChildCode.h"
#include "tests/support/FileContent.h"
#include "tests/support/FileMode.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <optional>
#include <tuple>

using TestSupport::fileContent;

namespace {

const QString Owner = QStringLiteral("http://server");
const QByteArray Old = "<Job><Description>as it was seen</Description></Job>";
const QByteArray Mine = "<Job><Description>as this writer writes it</Description></Job>";

// What another program does to the file between the moment a writer saw it and its write.
struct OtherProgram {
    const char *name;
    std::function<bool(const QString &file)> act;
    // Whether the writer, which would drop what it did, is refused.
    bool changes;
    // The file was written just before it was seen, within the clock's step: a digest of its bytes
    // is kept. Else it was written long before.
    bool justWritten = false;
};

bool setModified(const QString &file, const timespec &modified)
{
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

std::optional<timespec> modifiedOf(const QString &file)
{
    const std::optional<Fs::FileStamp> stamp = Fs::FileStamp::of(QFile::encodeName(file));
    return stamp ? std::optional(stamp->modified) : std::nullopt;
}

// Writes as many other bytes over the file where it stands, and leaves its modification time as it
// was, as a write within the clock's coarse step leaves it.
bool rewriteInTheSameStep(const QString &file)
{
    const std::optional<timespec> before = modifiedOf(file);
    QByteArray other = fileContent(file);
    other.replace("seen", "SEEN");
    QFile same(file);
    return before && same.open(QIODevice::ReadWrite) && same.write(other) == other.size() && same.flush()
           && same.size() == other.size() && setModified(file, *before);
}

const OtherProgram OtherPrograms[] = {
    {"leaves it alone", [](const QString &) { return true; }, false},
    {"edits its text",
     [](const QString &file) { return TestSupport::writeFile(file, "<Job><Description>edited</Description></Job>"); },
     true},
    // The same bytes, in another file that takes its name.
    {"copies a file over it",
     [](const QString &file) {
         const QString copy = file + QStringLiteral(".copy");
         return QFile::copy(file, copy) && ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) == 0;
     },
     true},
    {"touches it",
     [](const QString &file) {
         const std::optional<timespec> modified = modifiedOf(file);
         return modified && setModified(file, {modified->tv_sec + 1, modified->tv_nsec});
     },
     true},
    {"rewrites as many bytes in place within the clock's step", rewriteInTheSameStep, true, true},
    {"changes its permissions and changes them back",
     [](const QString &file) {
         const QByteArray name = QFile::encodeName(file);
         const int mode = TestSupport::modeBits(file);
         return mode >= 0 && ::chmod(name.constData(), 0400) == 0 && ::chmod(name.constData(), mode_t(mode)) == 0;
     },
     false},
    // Gone: what the writer expected is not there, and it is not made again behind that program's back.
    {"removes it", [](const QString &file) { return QFile::remove(file); }, true},
};

// A file system as a writer that expects no file meets it: whether it renames without replacing
// (renameat2's no-replace) and makes hard links, as the errors it answers those calls with say.
struct FileSystemKind {
    const char *name;
    int noReplace; // 0: it renames without replacing
    int link;      // 0: it links
};

const FileSystemKind FileSystemKinds[] = {
    {"a local file system", 0, 0},
    {"no renameat2 (ENOSYS), hard links", ENOSYS, 0},
    {"no rename without replacing (EINVAL), hard links", EINVAL, 0},
    {"neither, its link refused (EPERM)", EINVAL, EPERM},
    {"no renameat2 nor link (ENOSYS)", ENOSYS, ENOSYS},
    {"no hard links (EOPNOTSUPP)", EINVAL, EOPNOTSUPP},
    {"no more links (EMLINK)", ENOSYS, EMLINK},
};

// This program's calls answered as `kind` answers them.
void answerAs(TestSupport::SystemCallsTaken &calls, const FileSystemKind &kind)
{
    calls.refuse(TestSupport::SystemCall::RenameAt2, kind.noReplace);
    calls.refuse(TestSupport::SystemCall::Link, kind.link);
}

// A job file as a writer saw it, written long before or just now.
class SeenJob {
public:
    explicit SeenJob(bool justWritten)
    {
        folder = QFileInfo(m_dir.path()).canonicalFilePath();
        file = folder + QStringLiteral("/job.mjf");
        laid = TestSupport::writeFile(file, Old) && (justWritten || setModified(file, {1000000000, 0}));
        seen = TestSupport::seenNow(file);
    }

    // Whether the writer's result is the file as it is now, seen by what wrote it.
    bool seenAsWritten(const Fs::WriteResult &result) const
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        const bool same = fd >= 0 && result.seen && result.seen->stillAt(fd)
                          && result.seen->stamp == Fs::FileStamp::of(fd);
        if (fd >= 0)
            ::close(fd);
        return same;
    }

    QString folder;
    QString file;
    std::optional<Fs::SeenFile> seen;
    bool laid = false;

private:
    QTemporaryDir m_dir;
};

bool writeMine(QIODevice &out)
{
    return out.write(Mine) == Mine.size();
}

// Puts Mine in the place of `file` as `expected` allows: through a staged save, or a publication's
// record written and put in place.
Fs::WriteResult putMine(const QString &file, const Fs::Expected &expected, bool pendingRecord)
{
    if (!pendingRecord)
        return Fs::writeAtomically(file, writeMine, expected);
    Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(file, Owner, true);
    if (!held)
        return held.outcome();
    if (const Fs::Outcome written = held->write(writeMine); !written)
        return written;
    return held->putInPlace(expected);
}

// The POSIX ACL (system.posix_acl_access, as the system keeps it) of a file that its owner reads
// and writes, that its group and the user `reader` read, and no one else.
QByteArray aclWithReader(quint32 reader)
{
    constexpr quint32 None = 0xffffffff;
    const struct {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    } entries[] = {{0x01, 6, None}, {0x02, 4, reader}, {0x04, 4, None}, {0x10, 4, None}, {0x20, 0, None}};
    QByteArray value;
    const auto put = [&value](auto number) {
        number = qToLittleEndian(number);
        value.append(reinterpret_cast<const char *>(&number), sizeof number);
    };
    put(quint32(2));
    for (const auto &entry : entries) {
        put(entry.tag);
        put(entry.permissions);
        put(entry.id);
    }
    return value;
}

// The extended attributes of the file at `name`, by name.
QMap<QByteArray, QByteArray> attributesOf(const QByteArray &name)
{
    QMap<QByteArray, QByteArray> attributes;
    QByteArray names(4096, Qt::Uninitialized);
    const ssize_t listed = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    for (const QByteArray &attribute : names.left(qMax<ssize_t>(listed, 0)).split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, Qt::Uninitialized);
        const ssize_t got = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            attributes.insert(attribute, value.left(got));
    }
    return attributes;
}

// Another program holding a file for the moment of replacing it: a child that takes the hold,
// says so, and on a word lets go and exits or lets go and lives on (until it is killed).
class ReplacingProgram {
public:
    explicit ReplacingProgram(const QString &file)
    {
        int told[2] = {-1, -1};
        if (::pipe(told) != 0 || ::pipe(m_orders) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::alarm(30);
            Fs::Result<Fs::HeldTarget> held = Fs::HeldTarget::take(file, Fs::Expected::confirmed());
            const char took = held && held->exists() ? 'h' : 'n';
            std::ignore = ::write(told[1], &took, 1);
            char order = 0;
            std::ignore = ::read(m_orders[0], &order, 1);
            if (held)
                held->release();
            if (order == 'x')
                ::_exit(0);
            // Let go, and living on.
            std::ignore = ::write(told[1], &order, 1);
            ::pause();
            ::_exit(0);
        }
        m_told = told[0];
        ::close(told[1]);
        char took = 0;
        m_holding = m_child > 0 && ::read(m_told, &took, 1) == 1 && took == 'h';
    }
    ~ReplacingProgram()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        ::close(m_told);
        ::close(m_orders[0]);
        ::close(m_orders[1]);
    }
    ReplacingProgram(const ReplacingProgram &) = delete;
    ReplacingProgram &operator=(const ReplacingProgram &) = delete;

    bool holding() const { return m_holding; }
    pid_t pid() const { return m_child; }
    // Lets go, then exits (`exits`) or lives on; returns once it has let go, false when it
    // could not be told.
    bool letGo(bool exits)
    {
        const char order = exits ? 'x' : 'l';
        if (::write(m_orders[1], &order, 1) != 1)
            return false;
        if (!exits) {
            char done = 0;
            return ::read(m_told, &done, 1) == 1;
        }
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
        return true;
    }
    void kill()
    {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_told = -1;
    int m_orders[2] = {-1, -1};
    bool m_holding = false;
};

} // namespace

// A save given the file as its writer last saw it replaces it only while it is still so: another
// program's edit, a copy renamed over it (the same bytes in another file), a touch, or as many
// bytes rewritten in place within the clock's step refuse it as changed, the file left byte for
// byte as that program left it, and so does its removal; a change of permissions undone is none,
// and the write then goes through, its result the file as written.
TEST(HeldTarget, ASaveReplacesTheFileOnlyWhileItIsAsItsWriterSawIt)
{
    for (const OtherProgram &other : OtherPrograms) {
        SCOPED_TRACE(other.name);
        SeenJob job(other.justWritten);
        ASSERT_TRUE(job.laid && job.seen);
        EXPECT_EQ(job.seen->digest.has_value(), other.justWritten);
        ASSERT_TRUE(other.act(job.file));
        const QByteArray left = fileContent(job.file);
        const int mode = TestSupport::modeBits(job.file);
        const QStringList files = QDir(job.folder).entryList(QDir::Files | QDir::Hidden);
        const Fs::WriteResult result = Fs::writeAtomically(job.file, writeMine, Fs::Expected::state(*job.seen));
        if (other.changes) {
            EXPECT_TRUE(result.changed()) << result.reason().toStdString();
            EXPECT_FALSE(result.seen);
            EXPECT_EQ(fileContent(job.file), left);
        } else {
            EXPECT_TRUE(result) << result.reason().toStdString();
            EXPECT_EQ(fileContent(job.file), Mine);
            EXPECT_TRUE(job.seenAsWritten(result));
            if (mode != -1) {
                EXPECT_EQ(TestSupport::modeBits(job.file), mode);
            }
        }
        EXPECT_EQ(QDir(job.folder).entryList(QDir::Files | QDir::Hidden), files);
    }
}

// A publication's pending record takes the file's place on the same terms: refused as changed,
// it stays held with its record, to be settled otherwise.
TEST(HeldTarget, APendingRecordTakesTheFilesPlaceOnlyWhileItIsAsItsWriterSawIt)
{
    for (const OtherProgram &other : OtherPrograms) {
        SCOPED_TRACE(other.name);
        SeenJob job(other.justWritten);
        ASSERT_TRUE(job.laid && job.seen);
        Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(job.file, Owner, true);
        ASSERT_TRUE(held);
        Fs::PendingFile &pending = *held;
        ASSERT_TRUE(pending.write(writeMine));
        ASSERT_TRUE(other.act(job.file));
        const QByteArray left = fileContent(job.file);
        const Fs::WriteResult result = pending.putInPlace(Fs::Expected::state(*job.seen));
        if (other.changes) {
            EXPECT_TRUE(result.changed()) << result.reason().toStdString();
            EXPECT_EQ(fileContent(job.file), left);
            EXPECT_TRUE(pending.isHeld());
            const Fs::Result<QByteArray> record = pending.read();
            ASSERT_TRUE(record);
            EXPECT_EQ(*record, Mine);
        } else {
            EXPECT_TRUE(result) << result.reason().toStdString();
            EXPECT_EQ(fileContent(job.file), Mine);
            EXPECT_TRUE(job.seenAsWritten(result));
            EXPECT_FALSE(QFileInfo::exists(Fs::pendingFilePath(job.file, Owner)));
        }
    }
}

// While another program holds the file to replace it, a save is refused at once (a window thread
// waits on no other program), naming that program; as soon as that program lets go, whether it then exits or lives on,
// or is killed, the save given the file as seen goes through.
TEST(HeldTarget, ASaveGoesThroughOnceAnotherProgramReplacingTheFileEndsHowever)
{
    enum class End { LetsGoAndExits, LetsGoAndLivesOn, IsKilled };
    const struct {
        const char *name;
        End end;
    } ends[] = {{"lets go and exits", End::LetsGoAndExits},
                {"lets go and lives on", End::LetsGoAndLivesOn},
                {"is killed", End::IsKilled}};
    for (const auto &c : ends) {
        SCOPED_TRACE(c.name);
        SeenJob job(false);
        ASSERT_TRUE(job.laid && job.seen);
        ReplacingProgram other(job.file);
        ASSERT_TRUE(other.holding());
        const Fs::WriteResult refused = Fs::writeAtomically(job.file, writeMine, Fs::Expected::state(*job.seen));
        EXPECT_TRUE(refused.heldElsewhere()) << refused.reason().toStdString();
        // Named as the lock files' holders are.
        EXPECT_TRUE(refused.reason().startsWith(QStringLiteral("another program (PID %1, ").arg(other.pid())))
            << refused.reason().toStdString();
        EXPECT_EQ(fileContent(job.file), Old);
        if (c.end == End::IsKilled)
            other.kill();
        else
            ASSERT_TRUE(other.letGo(c.end == End::LetsGoAndExits));
        const Fs::WriteResult result = Fs::writeAtomically(job.file, writeMine, Fs::Expected::state(*job.seen));
        EXPECT_TRUE(result) << result.reason().toStdString();
        EXPECT_EQ(fileContent(job.file), Mine);
        EXPECT_TRUE(job.seenAsWritten(result));
    }
}

// A lock file renamed over the job by a publication that lives on (its record put in place, its
// descriptor still open and locked) is a job file like any other: a save given it as seen, and
// another publication's record, replace it without waiting on that lock.
TEST(HeldTarget, ALockFileRenamedOverTheFileByAHolderThatLivesOnDoesNotStandInTheWay)
{
    for (const bool pendingRecord : {false, true}) {
        SCOPED_TRACE(pendingRecord ? "a pending record put in place" : "a save");
        SeenJob job(false);
        ASSERT_TRUE(job.laid);
        const QString record = job.folder + QStringLiteral("/.other.ilbpending");
        RecordHolder holder(record);
        ASSERT_TRUE(holder.holding());
        ASSERT_TRUE(TestSupport::writeFile(record, Old));
        ASSERT_TRUE(holder.end(RecordHolder::Ending::RenameOver, job.file, RecordHolder::Afterwards::LivesOn));
        ASSERT_TRUE(HeldElsewhere(job.file)) << "the holder let go of it";
        const std::optional<Fs::SeenFile> seen = TestSupport::seenNow(job.file);
        ASSERT_TRUE(seen);
        Fs::PendingFile pending;
        if (pendingRecord) {
            Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(job.file, Owner, true);
            ASSERT_TRUE(held);
            pending = std::move(*held);
            ASSERT_TRUE(pending.write(writeMine));
        }
        const Fs::WriteResult result = pendingRecord ? pending.putInPlace(Fs::Expected::state(*seen)) : Fs::writeAtomically(job.file, writeMine, Fs::Expected::state(*seen));
        EXPECT_TRUE(result) << result.reason().toStdString();
        EXPECT_EQ(fileContent(job.file), Mine);
        EXPECT_TRUE(job.seenAsWritten(result));
    }
}

// A writer that found no file replaces none that another program made meanwhile, between its look
// and its rename: refused as changed, that program's file left as it made it; a writer that takes
// whatever is there writes over it. The same for a publication's record put where its file was,
// and on every file system, whether it renames without replacing and links or not.
TEST(HeldTarget, AWriterThatFoundNoFileReplacesNoneMadeMeanwhile)
{
    for (const FileSystemKind &kind : FileSystemKinds) {
        for (const bool pendingRecord : {false, true}) {
            for (const bool anything : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + (pendingRecord ? ", a pending record" : ", a save")
                             + (anything ? ", whatever is there" : ", no file expected"));
                QTemporaryDir dir;
                const QString file = dir.filePath(QStringLiteral("job.mjf"));
                TestSupport::SystemCallsTaken calls;
                answerAs(calls, kind);
                const auto madeElsewhere = [&] {
                    return TestSupport::inOtherProgram([&] { return TestSupport::writeFile(file, Old) ? 0 : 1; }) == 0;
                };
                const Fs::Expected expected = anything ? Fs::Expected::confirmed() : Fs::Expected::noFile();
                Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(file, Owner, pendingRecord);
                ASSERT_TRUE(held);
                const auto put = [&]() -> Fs::WriteResult {
                    if (!pendingRecord) {
                        return Fs::writeAtomically(
                            file, [&](QIODevice &out) { return madeElsewhere() && writeMine(out); }, expected);
                    }
                    EXPECT_TRUE(held->write(writeMine));
                    EXPECT_TRUE(madeElsewhere());
                    return held->putInPlace(expected);
                };
                const Fs::WriteResult result = put();
                EXPECT_EQ(result.changed(), !anything) << result.reason().toStdString();
                EXPECT_EQ(fileContent(file), anything ? Mine : Old);
                // Nothing staged is left, and a record refused stays held.
                const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
                const bool recordKept = pendingRecord && !anything;
                EXPECT_EQ(left.size(), recordKept ? 2 : 1) << left.join(QLatin1Char(' ')).toStdString();
                EXPECT_TRUE(left.contains(QStringLiteral("job.mjf")));
                if (recordKept) {
                    EXPECT_TRUE(held->isHeld());
                    EXPECT_EQ(held->read().value(), Mine);
                }
            }
        }
    }
}

// Where no file is, a writer that expects none, or whatever is there, makes it, and so does a
// publication's record put in its place, on every file system; nothing is left beside it.
TEST(HeldTarget, AWriterThatFoundNoFileMakesIt)
{
    for (const FileSystemKind &kind : FileSystemKinds) {
        for (const bool pendingRecord : {false, true}) {
            for (const bool anything : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + (pendingRecord ? ", a pending record" : ", a save")
                             + (anything ? ", whatever is there" : ", no file expected"));
                QTemporaryDir dir;
                const QString file = dir.filePath(QStringLiteral("job.mjf"));
                TestSupport::SystemCallsTaken calls;
                answerAs(calls, kind);
                const Fs::Expected expected = anything ? Fs::Expected::confirmed() : Fs::Expected::noFile();
                const Fs::WriteResult result = putMine(file, expected, pendingRecord);
                EXPECT_TRUE(result) << result.reason().toStdString();
                EXPECT_EQ(fileContent(file), Mine);
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                          QStringList{QStringLiteral("job.mjf")});
            }
        }
    }
}

// A record set aside takes a kept file's name of its own on every file system, never another's.
TEST(HeldTarget, ARecordIsSetAsideOnEveryFileSystem)
{
    for (const FileSystemKind &kind : FileSystemKinds) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("job.mjf"));
        TestSupport::SystemCallsTaken calls;
        answerAs(calls, kind);
        QStringList kept;
        for (const QByteArray &record : {Mine, Old}) {
            const Fs::Result<QString> keptFile = Fs::keepRecord(file, Owner, record);
            ASSERT_TRUE(keptFile) << keptFile.reason().toStdString();
            EXPECT_EQ(fileContent(*keptFile), record);
            kept.append(*keptFile);
        }
        EXPECT_NE(kept.first(), kept.last());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// On a file system that neither renames without replacing nor links, the writer that expects no
// file claims the name with an empty file of its own, held as a replaced file is: another
// program's save of that name meanwhile is refused as one that another program is saving, and
// the claim is replaced by the write. When the rename over the claim fails, the claim goes with
// what was staged, and no file is left; a publication's record then stays held.
TEST(HeldTarget, AClaimedNameIsHeldUntilTheWriteReplacesIt)
{
    const FileSystemKind withoutLinks = {"neither", EINVAL, EPERM};
    for (const bool pendingRecord : {false, true}) {
        for (const bool renameFails : {false, true}) {
            SCOPED_TRACE(std::string(pendingRecord ? "a pending record" : "a save")
                         + (renameFails ? ", its rename fails" : ", another program saves meanwhile"));
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("job.mjf"));
            TestSupport::SystemCallsTaken calls;
            answerAs(calls, withoutLinks);
            int otherSave = -1;
            if (renameFails) {
                calls.refuse(TestSupport::SystemCall::Rename, EIO);
            } else {
                calls.before(TestSupport::SystemCall::Rename, [&] {
                    otherSave = TestSupport::inOtherProgram([&] {
                        const Fs::WriteResult saved = Fs::writeAtomically(file, writeMine, Fs::Expected::confirmed());
                        return saved.heldElsewhere() ? 0 : 1;
                    });
                });
            }
            Fs::Result<Fs::PendingFile> held = Fs::PendingFile::hold(file, Owner, pendingRecord);
            ASSERT_TRUE(held);
            if (pendingRecord) {
                ASSERT_TRUE(held->write(writeMine));
            }
            const Fs::WriteResult result = pendingRecord ? held->putInPlace(Fs::Expected::noFile())
                                                         : Fs::writeAtomically(file, writeMine, Fs::Expected::noFile());
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            if (renameFails) {
                EXPECT_FALSE(result);
                EXPECT_FALSE(result.changed());
                EXPECT_TRUE(result.reason().contains(QStringLiteral("could not be replaced")))
                    << result.reason().toStdString();
                EXPECT_EQ(left.size(), pendingRecord ? 1 : 0) << left.join(QLatin1Char(' ')).toStdString();
                EXPECT_FALSE(left.contains(QStringLiteral("job.mjf")));
            } else {
                EXPECT_EQ(otherSave, 0) << "the other program's save was not refused as held";
                EXPECT_TRUE(result) << result.reason().toStdString();
                EXPECT_EQ(fileContent(file), Mine);
                EXPECT_EQ(left, QStringList{QStringLiteral("job.mjf")});
            }
        }
    }
}

// A file whose last writer wins (the settings, the connections, the journal of publications) is
// not held to be renamed: its save goes through while another program holds it to replace it,
// where a save that expects the file as it saw it, or a replace the user confirmed, is refused.
TEST(HeldTarget, AFileWhoseLastWriterWinsIsSavedWhileAnotherProgramHoldsIt)
{
    SeenJob job(false);
    ASSERT_TRUE(job.laid && job.seen);
    ReplacingProgram other(job.file);
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(Fs::writeAtomically(job.file, writeMine, Fs::Expected::state(*job.seen)).heldElsewhere());
    EXPECT_TRUE(Fs::writeAtomically(job.file, writeMine, Fs::Expected::confirmed()).heldElsewhere());
    EXPECT_EQ(fileContent(job.file), Old);
    const Fs::WriteResult result = Fs::writeAtomically(job.file, writeMine, Fs::Expected::lastWriterWins());
    EXPECT_TRUE(result) << result.reason().toStdString();
    EXPECT_EQ(fileContent(job.file), Mine);
}

// What takes a file's place, a staged save or a publication's record, keeps the file's permissions
// whatever the umask trims from a new file (0666 among them), and its owner and group: given by
// root, the file's own for anyone else.
TEST(HeldTarget, AReplacedFileKeepsItsModeOwnerAndGroup)
{
    const mode_t umasked = ::umask(022);
    for (const bool pendingRecord : {false, true}) {
        SCOPED_TRACE(pendingRecord ? "a pending record put in place" : "a staged save");
        SeenJob job(false);
        ASSERT_TRUE(job.laid && job.seen);
        const QByteArray name = QFile::encodeName(job.file);
        ASSERT_EQ(::chmod(name.constData(), 0666), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        const Fs::Expected expected = Fs::Expected::state(*TestSupport::seenNow(job.file));
        const Fs::WriteResult result = putMine(job.file, expected, pendingRecord);
        ASSERT_TRUE(result) << result.reason().toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(fileContent(job.file), Mine);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    ::umask(umasked);
}

// What a user set on a file stays on what takes its place, a staged save's file or a publication's
// record: its POSIX ACL (here with an entry for another user) and its user.* attributes, whether
// the writer is root or a user who is not, who saves a file of their own in a folder of their own.
TEST(HeldTarget, AReplacedFileKeepsItsAclAndExtendedAttributes)
{
    const QByteArray acl = aclWithReader(4242);
    const QByteArray note = "set by hand";
    for (const bool pendingRecord : {false, true}) {
        for (const bool unprivileged : {false, true}) {
            SCOPED_TRACE(std::string(pendingRecord ? "a pending record put in place" : "a staged save")
                         + (unprivileged ? ", by a user who is not root" : ", by this user"));
            SeenJob job(false);
            ASSERT_TRUE(job.laid && job.seen);
            const QByteArray name = QFile::encodeName(job.file);
            ASSERT_EQ(
                ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0)
                << std::strerror(errno);
            ASSERT_EQ(::setxattr(name.constData(), "user.note", note.constData(), size_t(note.size()), 0), 0)
                << std::strerror(errno);
            if (unprivileged) {
                ASSERT_TRUE(TestSupport::handOver(job.folder));
            }
            const QMap<QByteArray, QByteArray> before = attributesOf(name);
            ASSERT_EQ(before.value("user.note"), note);
            ASSERT_TRUE(before.contains("system.posix_acl_access"));
            const int mode = TestSupport::modeBits(job.file);
            const auto save = [&] {
                const Fs::WriteResult result = putMine(job.file, Fs::Expected::state(*job.seen), pendingRecord);
                return result ? 0 : 1;
            };
            EXPECT_EQ(unprivileged ? TestSupport::runUnprivileged(save) : save(), 0);
            EXPECT_EQ(fileContent(job.file), Mine);
            EXPECT_EQ(attributesOf(name), before);
            EXPECT_EQ(TestSupport::modeBits(job.file), mode);
        }
    }
}

// An attribute that the system refuses to set on what takes the file's place (EPERM, ENOTSUP) is
// passed over, and the write goes through; any other failure to keep one refuses the write,
// which leaves the file as it was and nothing staged beside it (a publication's record stays).
TEST(HeldTarget, AnAttributeTheSystemRefusesIsPassedOverAndAnyOtherFailureRefusesTheWrite)
{
    const struct {
        const char *name;
        int refusal;
        bool writes;
    } cases[] = {{"not permitted (EPERM)", EPERM, true},
                 {"not supported (ENOTSUP)", ENOTSUP, true},
                 {"no room (ENOSPC)", ENOSPC, false}};
    const QByteArray note = "set by hand";
    for (const auto &c : cases) {
        for (const bool pendingRecord : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pendingRecord ? ", a pending record" : ", a save"));
            SeenJob job(false);
            ASSERT_TRUE(job.laid && job.seen);
            ASSERT_EQ(::setxattr(QFile::encodeName(job.file).constData(), "user.note", note.constData(),
                                 size_t(note.size()), 0),
                      0)
                << std::strerror(errno);
            TestSupport::SystemCallsTaken calls;
            calls.refuse(TestSupport::SystemCall::SetAttribute, c.refusal);
            const Fs::WriteResult result = putMine(job.file, Fs::Expected::state(*job.seen), pendingRecord);
            EXPECT_EQ(result.ok(), c.writes) << result.reason().toStdString();
            EXPECT_EQ(fileContent(job.file), c.writes ? Mine : Old);
            const QStringList left = QDir(job.folder).entryList(QDir::Files | QDir::Hidden);
            EXPECT_EQ(left.size(), pendingRecord && !c.writes ? 2 : 1) << left.join(QLatin1Char(' ')).toStdString();
            if (!c.writes) {
                EXPECT_TRUE(result.reason().contains(QStringLiteral("\"user.note\" could not be kept")))
                    << result.reason().toStdString();
            }
        }
    }
}

// A hold that another is moved over is let go, as when it goes, also the hold of a file that its
// writer still has open (a new file held until its state is taken).
TEST(HeldTarget, AHoldMovedOverIsLetGo)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.mjf"));
    const QString second = dir.filePath(QStringLiteral("second.mjf"));
    ASSERT_TRUE(TestSupport::writeFile(first, Old) && TestSupport::writeFile(second, Old));
    const int written = ::open(QFile::encodeName(first).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(written, 0);
    Fs::Result<Fs::HeldTarget> held = Fs::HeldTarget::holdNew(written);
    ASSERT_TRUE(held && held->exists());
    Fs::Result<Fs::HeldTarget> other = Fs::HeldTarget::take(second, Fs::Expected::confirmed());
    ASSERT_TRUE(other && other->exists());
    *held = std::move(*other);
    EXPECT_TRUE(Fs::HeldTarget::take(first, Fs::Expected::confirmed())) << "the first file is still held";
    EXPECT_TRUE(Fs::HeldTarget::take(second, Fs::Expected::confirmed()).heldElsewhere());
    ::close(written);
}

// What makes way for a write (a record set aside) runs only once the new content is whole and the
// file found as expected: not for a file changed meanwhile nor for content that could not be
// written; when it raises, the file stays as it was and nothing staged is left beside it.
TEST(HeldTarget, WhatMakesWayForAWriteRunsOnlyWithIt)
{
    const struct {
        const char *name;
        bool changed;
        bool written;
        bool raises;
        bool ran;
    } cases[] = {
        {"the write goes through", false, true, false, true},
        {"the file changed meanwhile", true, true, false, false},
        {"the content could not be written", false, false, false, false},
        {"it raises", false, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeenJob job(false);
        ASSERT_TRUE(job.laid && job.seen);
        if (c.changed) {
            ASSERT_TRUE(TestSupport::writeFile(job.file, "<Job><Description>edited</Description></Job>"));
        }
        const QByteArray before = fileContent(job.file);
        bool ran = false;
        Fs::Expected expected = Fs::Expected::state(*job.seen);
        expected.makingWay([&]() -> Fs::Expected::Undo {
            ran = true;
            if (c.raises)
                throw std::runtime_error("set aside failed");
            return {};
        });
        const auto write = [&](QIODevice &out) { return c.written && writeMine(out); };
        const auto save = [&] { std::ignore = Fs::writeAtomically(job.file, write, expected); };
        if (c.raises) {
            EXPECT_THROW(save(), std::runtime_error);
        } else {
            save();
        }
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(fileContent(job.file), c.ran && !c.raises ? Mine : before);
        EXPECT_EQ(QDir(job.folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("job.mjf")});
    }
}
