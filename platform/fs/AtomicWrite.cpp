#include "platform/fs/AtomicWrite.h"

#include "platform/fs/Attributes.h"
#include "platform/fs/Digest.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/HeldTarget.h"
#include "platform/fs/RecoveryCopy.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <utility>

namespace Fs {

namespace {

// Where a write to `file` lands: a link is followed to the file it names, as a replacement
// of the link itself would cut it.
QString landingPath(const QString &file)
{
    const QFileInfo info(file);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

// Fills the staged file, its digest taken as it is written, and syncs it; removed when that fails.
Outcome fill(const StagedFile &staged, const std::function<bool(QIODevice &)> &write, Digest &digest)
{
    Outcome filled = writeThrough(staged.file.descriptor(), write, &digest);
    if (filled && ::fdatasync(staged.file.descriptor()) != 0)
        filled = Outcome::systemFailure(errno);
    if (!filled)
        ::unlink(QFile::encodeName(staged.path).constData());
    return filled;
}

// Writes `bytes` over the file from its start and cuts it to their length.
Outcome overwrite(int fd, const QByteArray &bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return Outcome::systemFailure(errno);
    if (Outcome written = writeThrough(fd, [&bytes](QIODevice &output) { return output.write(bytes) == bytes.size(); });
        !written)
        return written;
    return ::ftruncate(fd, bytes.size()) == 0 ? Outcome() : Outcome::systemFailure(errno);
}

// Takes the room a longer content needs before a byte of the file is overwritten, so that a full
// disk or the size limit refuses the save while the file is whole. The room is taken past the
// file's end without lengthening it, so that the file stays as it was until it is overwritten. A
// file system that cannot reserve ahead leaves a failure to the put-back.
Outcome reserve(int fd, qint64 oldLength, qint64 newLength)
{
    if (newLength <= oldLength)
        return {};
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(newLength) > limit.rlim_cur)
        return Outcome::systemFailure(EFBIG);
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newLength) == 0 || errno == EOPNOTSUPP)
        return {};
    return Outcome::systemFailure(errno);
}

// A save refused before a byte of the file changed: the room reserved past its end is given
// back, and its modification time is what it was.
void leaveAsItWas(int fd, const struct stat &before, qint64 newLength)
{
    if (newLength > before.st_size)
        ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, before.st_size, newLength - before.st_size);
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ::futimens(fd, times);
}

// After a failed write of the new content: whether the file holds its old bytes again, synced. A
// put-back that fails may have had nothing to put back (a full disk that took no byte of the new
// content either): the file's bytes then tell.
bool putBack(int fd, const QByteArray &old)
{
    if (!overwrite(fd, old) && !fileHolds(fd, old))
        return false;
    return ::fsync(fd) == 0;
}

// QSaveFile's direct-write fallback, for a file whose folder takes no new file beside it: the
// content is gathered first, so that a write that fails or is refused leaves the file untouched,
// then written over the file where it stands, through its hold (`held`, which keeps it against
// another program's save meanwhile: two such saves would write over one another, and the cut of
// the one would lengthen the other's content), cut to its length and synced. Before the first
// byte is overwritten, the old content is kept as a synced recovery copy (RecoveryCopy.h) and in
// memory, to be put back if the write, the cut or the sync fails; the copy goes once the file is
// whole again, new or old, and stays, named in the error, when the file may hold neither. A save
// that leaves the old bytes is a refusal, whatever step failed: the file is left as it was, its
// time included.
WriteResult writeInPlace(const QString &target, const HeldTarget &held, const std::function<bool(QIODevice &)> &write,
                         const Expected &expected)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content))
        return Outcome::failed(content.errorString());
    const int fd = held.descriptor();
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return Outcome::systemFailure(errno);
    const Result<QByteArray> old = held.read();
    if (!old)
        return old.outcome();
    const qint64 length = content.size();
    if (const Outcome refused = reserve(fd, old->size(), length); !refused) {
        leaveAsItWas(fd, before, length);
        return refused;
    }
    RecoveryCopy copy;
    if (const Outcome refused = copy.keep(target, *old); !refused) {
        leaveAsItWas(fd, before, length);
        return Outcome::failed(QStringLiteral("its folder takes no new file, and its content could not first be kept "
                                              "in \"%1\": %2")
                                   .arg(recoveryFolder(), refused.reason()));
    }
    // What makes way for the new content does so once its room and the old content's copy are taken.
    Expected::Undo madeWay;
    try {
        madeWay = expected.makeWay();
    } catch (...) {
        leaveAsItWas(fd, before, length);
        std::ignore = copy.remove();
        throw;
    }
    Outcome written = overwrite(fd, content.data());
    if (written && ::fsync(fd) != 0)
        written = Outcome::systemFailure(errno);
    const bool whole = written || putBack(fd, *old);
    if (!written && whole)
        leaveAsItWas(fd, before, length);
    const std::optional<SeenFile> seen =
        written ? SeenFile::of(fd, [&content] { return Digest::of(content.data()); }) : std::nullopt;
    if (whole) {
        // The file holds its old bytes again: what made way for the new ones is taken back.
        if (!written && madeWay)
            madeWay();
        // A copy left would be named as the old content of a damaged file at the next start.
        const Outcome removed = copy.remove();
        if (!written)
            return removed ? written : Outcome::failed(written.reason() + QStringLiteral("; ") + removed.reason());
        if (!removed)
            return {Outcome::failed(QStringLiteral("the file was written, but ") + removed.reason()), seen};
        return {Outcome(), seen};
    }
    return Outcome::failed(
        QStringLiteral("%1; the file may be damaged: its content before this save is kept in \"%2\".")
            .arg(written.reason(), copy.keepForGood()));
}

// The file a save wrote and renamed, as seen through its descriptor, which still holds it: the
// rename moves its change time alone, and no other writer comes in while it is held.
std::optional<SeenFile> renamedSeen(int fd, const std::optional<SeenFile> &written)
{
    const std::optional<FileStamp> now = FileStamp::of(fd);
    if (!now || !written || !now->sameContent(written->stamp))
        return written;
    return SeenFile{*now, written->digest};
}

// After a rename into the folder: the folder synced, and what stopped saves left there removed.
Outcome settle(const QString &folder)
{
    const Outcome synced = syncFolder(folder);
    removeLeftStagedFiles(folder);
    if (!synced)
        return Outcome::failed(QStringLiteral("the file was replaced, but its folder could not be synced to disk: %1")
                                   .arg(synced.reason()));
    return {};
}

// What the save up to the rename did: its result, and the folder of the rename it made, which is
// then left to be settled (none for a file written in place).
struct Replaced {
    Replaced(const WriteResult &result, const QString &renamedIn = {}) : written(result), folder(renamedIn) {}
    WriteResult written;
    QString folder;
};

// Gives the file open as `to` the attributes of the file it replaces: the file held, or for one
// whose last writer wins, which is not held, the file there now.
Outcome giveAttributes(const HeldTarget &held, const QString &target, const Expected &expected, int to)
{
    if (held.exists())
        return copyAttributes(held.descriptor(), to);
    if (!expected.unheld())
        return {};
    const Result<LockFile> there = openRegularDescriptor(target);
    return there ? copyAttributes(there->descriptor(), to) : Outcome();
}

// Fills the staged file, holds it and renames it over `target` (the file `held`, or none), seen
// while it is still held.
Replaced putStaged(StagedFile &staged, const QString &target, const std::function<bool(QIODevice &)> &write,
                   const HeldTarget &held, const Expected &expected)
{
    Digest digest;
    if (Outcome filled = fill(staged, write, digest); !filled)
        return {filled};
    const QByteArray stagedName = QFile::encodeName(staged.path);
    const int fd = staged.file.descriptor();
    const Result<HeldTarget> heldNew = HeldTarget::holdNew(fd);
    if (!heldNew) {
        ::unlink(stagedName.constData());
        return {heldNew.outcome()};
    }
    if (const Outcome kept = giveAttributes(held, target, expected, fd); !kept) {
        ::unlink(stagedName.constData());
        return {kept};
    }
    const std::optional<SeenFile> written = SeenFile::of(fd, [&digest] { return digest.value(); });
    // What makes way for the new file does so once that file is whole and held, just before the
    // rename, and is taken back when the rename fails.
    Expected::Undo madeWay;
    try {
        madeWay = expected.makeWay();
    } catch (...) {
        ::unlink(stagedName.constData());
        throw;
    }
    // The lock goes with the descriptor, once the rename took the staged name away.
    WriteResult renamed = held.renameOver(stagedName, target, expected);
    if (renamed) {
        renamed.seen = renamedSeen(fd, written);
    } else {
        ::unlink(stagedName.constData());
        if (madeWay)
            madeWay();
    }
    staged.file.close();
    return {renamed, renamed ? QFileInfo(target).absolutePath() : QString()};
}

// The save up to the rename, the file held from before it is compared with `expected` until what
// takes its place is seen, whatever it expects. A file whose last writer wins is held only to be
// written in place.
Replaced replace(const QString &path, const std::function<bool(QIODevice &)> &write, const Expected &expected)
{
    const QString file = nativePath(path);
    if (FileReadOnly(file))
        return {Outcome::readOnlyFile()};
    const QString target = landingPath(file);
    Result<HeldTarget> held = expected.unheld() ? Result<HeldTarget>(HeldTarget()) : HeldTarget::take(target, expected);
    if (!held)
        return {held.outcome()};
    Result<StagedFile> staged = createStagedFile(target);
    if (staged)
        return putStaged(*staged, target, write, *held, expected);
    if (staged.denied() && expected.unheld())
        held = HeldTarget::take(target, expected);
    if (!held)
        return {held.outcome()};
    if (staged.denied() && held->exists())
        return {writeInPlace(target, *held, write, expected)};
    return {staged.outcome()};
}

} // namespace

WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                            const Expected &expected, FolderSync sync)
{
    const Replaced replaced = replace(path, write, expected);
    if (!replaced.written || replaced.folder.isEmpty() || sync == FolderSync::ByCaller)
        return replaced.written;
    return {settle(replaced.folder), replaced.written.seen};
}

Outcome settleFolder(const QString &folder)
{
    return settle(nativePath(folder));
}

// The rename is an entry of the folder: until the folder reaches the disk, a power loss can
// undo it. A file system that cannot sync folders (EINVAL) counts as synced.
Outcome syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::systemFailure(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncErrno = errno;
    ::close(fd);
    return synced ? Outcome() : Outcome::systemFailure(syncErrno);
}

} // namespace Fs
