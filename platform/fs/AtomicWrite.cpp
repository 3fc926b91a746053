#include "platform/fs/AtomicWrite.h"

#include "platform/fs/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

namespace {

thread_local WriteBatch *openBatch = nullptr;

QString errnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The rename is an entry of the folder: until the folder reaches the disk, a power loss can
// undo it. Empty when synced; a file system that cannot sync folders (EINVAL) counts as synced.
QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errnoText(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncErrno = errno;
    ::close(fd);
    return synced ? QString() : errnoText(syncErrno);
}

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

bool sameMode(int fd, mode_t wanted)
{
    struct stat created {};
    return ::fstat(fd, &created) == 0 && (created.st_mode & 07777) == (wanted & 07777);
}

// A new file beside `target`, created exclusively with the permissions a new file gets (the
// umask applies) or, when the target exists, with the target's own.
int createBeside(const QString &target, QString &temporary)
{
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temporary = target + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && replacing && !sameMode(fd, existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int chmodErrno = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(temporary).constData());
            errno = chmodErrno;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void removeFile(const QString &file)
{
    ::unlink(QFile::encodeName(file).constData());
}

// One sync per file system holding the folders: it reaches every staged file at once.
QString syncFileSystems(const QSet<QString> &folders)
{
    QSet<dev_t> synced;
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errnoText(errno);
        struct stat status {};
        bool ok = ::fstat(fd, &status) == 0;
        if (ok && !synced.contains(status.st_dev)) {
            ok = ::syncfs(fd) == 0;
            synced.insert(status.st_dev);
        }
        const int syncErrno = errno;
        ::close(fd);
        if (!ok)
            return errnoText(syncErrno);
    }
    return {};
}

} // namespace

WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString file = nativePath(path);
    const QFileInfo info(file);
    if (FileReadOnly(file))
        return {WriteResult::ReadOnly, QStringLiteral("the file is read-only.")};
    if (openBatch) {
        const QString target = landingPath(file);
        if (WriteBatch *batch = WriteBatch::taking(target))
            return batch->stage(target, write);
    }
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return {WriteResult::Io, output.errorString()};
    if (!write(output)) {
        output.cancelWriting();
        return {WriteResult::Io, output.errorString()};
    }
    if (!output.commit())
        return {WriteResult::Io, output.errorString()};
    const QString unsynced = syncFolder(info.absolutePath());
    if (!unsynced.isEmpty())
        return {WriteResult::Io,
                QStringLiteral("the file was replaced, but its folder could not be synced to disk: %1").arg(unsynced)};
    return {};
}

WriteBatch::WriteBatch() : m_outer(openBatch)
{
    if (!m_outer)
        openBatch = this;
}

WriteBatch::~WriteBatch()
{
    if (m_outer)
        return;
    (void)commit();
    openBatch = nullptr;
}

WriteBatch *WriteBatch::taking(const QString &target)
{
    return openBatch && openBatch->m_taken.contains(target) ? openBatch : nullptr;
}

WriteBatch &WriteBatch::owner()
{
    return m_outer ? *m_outer : *this;
}

const WriteBatch &WriteBatch::owner() const
{
    return m_outer ? *m_outer : *this;
}

void WriteBatch::take(const QString &path)
{
    owner().m_taken.insert(landingPath(nativePath(path)));
}

bool WriteBatch::holds(const QString &path) const
{
    const QString target = landingPath(nativePath(path));
    const std::vector<Staged> &staged = owner().m_staged;
    return std::any_of(staged.begin(), staged.end(), [&](const Staged &file) { return file.target == target; });
}

WriteResult WriteBatch::stage(const QString &target, const std::function<bool(QIODevice &)> &write)
{
    QString temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return {WriteResult::Io, errnoText(errno)};
    QFile output;
    if (!output.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        removeFile(temporary);
        return {WriteResult::Io, output.errorString()};
    }
    const bool written = write(output) && output.flush() && output.error() == QFileDevice::NoError;
    const QString reason = output.errorString();
    output.close();
    if (!written) {
        removeFile(temporary);
        return {WriteResult::Io, reason};
    }
    // A second write to the same file replaces the first one staged.
    const auto earlier = std::find_if(m_staged.begin(), m_staged.end(),
                                      [&](const Staged &staged) { return staged.target == target; });
    if (earlier != m_staged.end()) {
        removeFile(earlier->temporary);
        earlier->temporary = temporary;
    } else {
        m_staged.push_back({temporary, target});
    }
    return {};
}

WriteResult WriteBatch::commit()
{
    if (m_outer)
        return {};
    const std::vector<Staged> staged = std::exchange(m_staged, {});
    QSet<QString> folders;
    for (const Staged &file : staged)
        folders.insert(QFileInfo(file.target).absolutePath());
    const QString unsynced = syncFileSystems(folders);
    if (!unsynced.isEmpty()) {
        for (const Staged &file : staged)
            removeFile(file.temporary);
        return {WriteResult::Io, QStringLiteral("the files could not be synced to disk: %1").arg(unsynced)};
    }
    WriteResult result;
    QSet<QString> replacedIn;
    for (const Staged &file : staged) {
        if (!result) {
            removeFile(file.temporary);
            continue;
        }
        if (::rename(QFile::encodeName(file.temporary).constData(), QFile::encodeName(file.target).constData()) != 0) {
            const QString reason = errnoText(errno);
            result = {WriteResult::Io, QStringLiteral("\"%1\" could not be replaced: %2").arg(file.target, reason)};
            removeFile(file.temporary);
            continue;
        }
        replacedIn.insert(QFileInfo(file.target).absolutePath());
    }
    for (const QString &folder : replacedIn) {
        const QString folderUnsynced = syncFolder(folder);
        if (result && !folderUnsynced.isEmpty())
            result = {WriteResult::Io,
                      QStringLiteral("the files were replaced, but the folder \"%1\" could not be synced to disk: %2")
                          .arg(folder, folderUnsynced)};
    }
    return result;
}

} // namespace Fs
