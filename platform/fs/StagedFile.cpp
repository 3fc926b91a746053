#include "platform/fs/StagedFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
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
constexpr qsizetype HashLength = 16;
constexpr qsizetype RandomLength = 10;

// The parts of a staged name, in order after its leading ".", each followed by a ".", then the
// ending: hashes (lower-case hexadecimal) and random parts (lower-case letters or digits).
enum Part { Hash, Random };

bool namedOf(const QString &name, std::initializer_list<Part> parts, QLatin1String ending)
{
    qsizetype length = 1 + ending.size();
    for (const Part part : parts)
        length += (part == Hash ? HashLength : RandomLength) + 1;
    if (name.size() != length || !name.startsWith(QLatin1Char('.')) || !name.endsWith(ending))
        return false;
    qsizetype at = 1;
    for (const Part part : parts) {
        const qsizetype size = part == Hash ? HashLength : RandomLength;
        for (qsizetype i = at; i < at + size; ++i) {
            const QChar c = name.at(i);
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char(part == Hash ? 'f' : 'z');
            if (!digit && !letter)
                return false;
        }
        at += size;
        if (name.at(at) != QLatin1Char('.'))
            return false;
        ++at;
    }
    return true;
}

const QLatin1String PendingEnding("ilbpending");
const QLatin1String KeptEnding("ilbkept");

bool savedName(const QString &name)
{
    return namedOf(name, {Hash, Random}, QLatin1String("ilbsave"));
}

} // namespace

QString NameHash(const QString &name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(HashLength));
}

bool IsPendingFile(const QString &name)
{
    return namedOf(name, {Hash, Hash}, PendingEnding);
}

bool IsPendingFileOf(const QString &name, const QString &owner)
{
    return IsPendingFile(name) && QStringView(name).mid(2 + HashLength, HashLength) == NameHash(owner);
}

QString PendingTargetHash(const QString &name)
{
    return name.mid(1, HashLength);
}

QString RandomPart()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString part(RandomLength, QLatin1Char('0'));
    for (QChar &c : part)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return part;
}

bool GiveMode(int fd, const QByteArray &path, unsigned mode)
{
    if (::fchmod(fd, mode) == 0)
        return true;
    const int chmodErrno = errno;
    ::unlink(path.constData());
    ::close(fd);
    errno = chmodErrno;
    return false;
}

bool IsStagedFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return savedName(name) || IsPendingFile(name) || namedOf(name, {Hash, Hash, Random}, KeptEnding);
}

int CreateStagedFile(const QString &target, QString &staged)
{
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    const QFileInfo info(target);
    const QString prefix = info.absolutePath() + QStringLiteral("/.") + NameHash(info.fileName()) + QLatin1Char('.');
    for (int attempt = 0; attempt < 64; ++attempt) {
        staged = prefix + RandomPart() + QLatin1String(Ending);
        const QByteArray encoded = QFile::encodeName(staged);
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
            && !GiveMode(fd, encoded, existing.st_mode & 07777))
            return -1;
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
            || !savedName(QFile::decodeName(name)))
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

} // namespace Fs
