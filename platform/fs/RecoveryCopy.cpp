#include "platform/fs/RecoveryCopy.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

namespace Fs {

namespace {

const QLatin1String CopyEnding(".recovery");
const QLatin1String OriginEnding(".origin");
const QLatin1String NamedEnding(".named");
// Room left in a name of 255 bytes for the random part and the longest ending.
constexpr qsizetype CopyNameBytes = 200;

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

// The file's name, cut to fit beside the random part and an ending.
QString copyNamePart(const QString &original)
{
    QString name = QFileInfo(original).fileName();
    while (QFile::encodeName(name).size() > CopyNameBytes)
        name.chop(1);
    return name;
}

QString copyBase(const QString &copy)
{
    return copy.left(copy.size() - CopyEnding.size());
}

// Makes the folder, open to its owner alone, when missing; the folder it lies in is synced so
// that the new entry stays.
QString makeRecoveryFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    const QString parent = QFileInfo(folder).absolutePath();
    const QByteArray name = encodedPath(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT || !QDir().mkpath(parent) || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
            return SystemReason(errno);
    }
    return SyncFolder(parent);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool holdsSameBytes(const QString &copy, const QString &original)
{
    QFile file(original);
    if (!QFileInfo(original).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.size() == QFileInfo(copy).size() && file.readAll() == bytesOf(copy);
}

} // namespace

RecoveryCopy::~RecoveryCopy()
{
    close();
}

void RecoveryCopy::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString RecoveryCopy::keep(const QString &original, const QByteArray &content)
{
    const QString folder = RecoveryFolder();
    if (QString refused = makeRecoveryFolder(folder); !refused.isEmpty())
        return refused;
    const QString name = copyNamePart(original);
    const QByteArray target = encodedPath(QFileInfo(original).absoluteFilePath());
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString base = folder + QLatin1Char('/') + name + QLatin1Char('.') + RandomPart();
        const QByteArray copy = encodedPath(base + CopyEnding);
        const QByteArray origin = encodedPath(base + OriginEnding);
        const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return SystemReason(errno);
        // A start-up's sweep may take the copy between its creation and its lock: then another name.
        struct stat created {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &created) != 0 || created.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        const auto fail = [&](const QString &reason) {
            ::unlink(origin.constData());
            ::unlink(copy.constData());
            ::close(fd);
            return reason;
        };
        QString reason;
        if (!WriteThrough(fd, [&content](QIODevice &output) { return output.write(content) == content.size(); },
                          reason))
            return fail(reason);
        if (::fdatasync(fd) != 0)
            return fail(SystemReason(errno));
        // The link says the copy is whole.
        if (::symlink(target.constData(), origin.constData()) != 0) {
            const int linkErrno = errno;
            fail(QString());
            if (linkErrno == EEXIST)
                continue;
            return SystemReason(linkErrno);
        }
        if (const QString unsynced = SyncFolder(folder); !unsynced.isEmpty())
            return fail(unsynced);
        m_fd = fd;
        m_base = base;
        return {};
    }
    return SystemReason(EEXIST);
}

void RecoveryCopy::remove()
{
    if (m_fd < 0)
        return;
    // The link first: a copy without one is never taken for the file's old content.
    ::unlink(encodedPath(m_base + OriginEnding).constData());
    ::unlink(encodedPath(m_base + CopyEnding).constData());
    close();
}

QString RecoveryCopy::keepForGood()
{
    const QString copy = m_base + CopyEnding;
    std::ignore = MarkNamed({copy, QString()}); // a copy named again at the next start is no loss
    close();
    return copy;
}

QString RecoveryFolder()
{
    return GetSpecialFolder(WindowsFolder) + QStringLiteral("/Recovery");
}

QList<LeftCopy> LeftRecoveryCopies()
{
    QList<LeftCopy> left;
    const QDir folder(RecoveryFolder());
    const QStringList copies =
        folder.entryList({QLatin1Char('*') + CopyEnding}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : copies) {
        const QString copy = folder.filePath(name);
        const QByteArray copyName = encodedPath(copy);
        const int fd = ::open(copyName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A save that runs holds its copy.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::lstat(copyName.constData(), &named) != 0 || named.st_ino != opened.st_ino
            || named.st_dev != opened.st_dev) {
            ::close(fd);
            continue;
        }
        const QString base = copyBase(copy);
        const QString original = QFileInfo(base + OriginEnding).symLinkTarget();
        if (QFileInfo(base + NamedEnding).isSymLink()) {
            // Named already: the user's to remove.
        } else if (!original.isEmpty() && !holdsSameBytes(copy, original)) {
            left.append({copy, original});
        } else {
            // Never complete, so its file was never touched; or its file holds the same bytes.
            ::unlink(encodedPath(base + OriginEnding).constData());
            ::unlink(copyName.constData());
        }
        ::close(fd);
    }
    return left;
}

bool MarkNamed(const LeftCopy &left)
{
    const QString base = copyBase(left.copy);
    return ::rename(encodedPath(base + OriginEnding).constData(), encodedPath(base + NamedEnding).constData()) == 0;
}

} // namespace Fs
