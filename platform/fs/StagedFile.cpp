#include "platform/fs/StagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

namespace {

constexpr char Ending[] = ".ilbsave";
constexpr qsizetype EndingLength = sizeof Ending - 1;
constexpr char PendingEnding[] = ".ilbpending";
constexpr qsizetype RandomLength = 10;

QString randomPart()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString part(RandomLength, QLatin1Char('0'));
    for (QChar &c : part)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return part;
}

// "." name "." random ending: the target's name holds one character at least.
bool stagedName(const QString &name, QLatin1String ending)
{
    const qsizetype randomAt = name.size() - ending.size() - RandomLength;
    if (!name.startsWith(QLatin1Char('.')) || randomAt < 3 || !name.endsWith(ending)
        || name.at(randomAt - 1) != QLatin1Char('.'))
        return false;
    for (qsizetype i = randomAt; i < randomAt + RandomLength; ++i) {
        const QChar c = name.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    }
    return true;
}

QString prefixOf(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
}

} // namespace

bool IsStagedFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return stagedName(name, QLatin1String(Ending)) || stagedName(name, QLatin1String(PendingEnding));
}

int CreateStagedFile(const QString &target, QString &staged, Staging staging)
{
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    const QString prefix = prefixOf(target);
    const QLatin1String ending(staging == Staging::Pending ? PendingEnding : Ending);
    for (int attempt = 0; attempt < 64; ++attempt) {
        staged = prefix + randomPart() + ending;
        const QByteArray encoded = QFile::encodeName(staged);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // A sweep may take the file between its creation and its lock: then another name.
        struct stat created {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &created) != 0 || created.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (replacing && (created.st_mode & 07777) != (existing.st_mode & 07777)
            && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int chmodErrno = errno;
            ::unlink(encoded.constData());
            ::close(fd);
            errno = chmodErrno;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void RemoveLeftStagedFiles(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int folderFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        if (name[0] != '.' || length <= size_t(EndingLength) || std::strcmp(name + length - EndingLength, Ending) != 0
            || !stagedName(QFile::decodeName(name), QLatin1String(Ending)))
            continue;
        const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held by a save that runs (in any process): kept. Removed only while it is the file locked.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
            && named.st_dev == opened.st_dev)
            ::unlinkat(folderFd, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

QHash<QString, QStringList> PendingFilesIn(const QString &folder)
{
    QHash<QString, QStringList> pending;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    DIR *dir = ::opendir(QFile::encodeName(base).constData());
    if (!dir)
        return pending;
    const qsizetype tail = RandomLength + qsizetype(sizeof PendingEnding - 1);
    while (const dirent *entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] != '.' || length <= sizeof PendingEnding
            || std::strcmp(entry->d_name + length - (sizeof PendingEnding - 1), PendingEnding) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!stagedName(name, QLatin1String(PendingEnding)))
            continue;
        // ".<target>.<random>.ilbpending"
        const QString target = base + QLatin1Char('/') + name.mid(1, name.size() - 2 - tail);
        pending[target].append(base + QLatin1Char('/') + name);
    }
    ::closedir(dir);
    for (QStringList &files : pending)
        files.sort();
    return pending;
}

} // namespace Fs
