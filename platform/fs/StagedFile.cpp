#include "platform/fs/StagedFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

namespace Fs {

namespace {

constexpr char Ending[] = ".ilbsave";
constexpr qsizetype EndingLength = sizeof Ending - 1;
constexpr qsizetype HashLength = 16;
constexpr qsizetype RandomLength = 10;

// The pieces of a staged name, in order after its leading ".", each followed by a ".", then the
// ending: hashes (lower-case hexadecimal) and random parts (lower-case letters or digits).
enum Piece { Hash, Random };

bool namedOf(const QString &name, std::initializer_list<Piece> pieces, QLatin1String ending)
{
    qsizetype length = 1 + ending.size();
    for (const Piece piece : pieces)
        length += (piece == Hash ? HashLength : RandomLength) + 1;
    if (name.size() != length || !name.startsWith(QLatin1Char('.')) || !name.endsWith(ending))
        return false;
    qsizetype at = 1;
    for (const Piece piece : pieces) {
        const qsizetype size = piece == Hash ? HashLength : RandomLength;
        for (qsizetype i = at; i < at + size; ++i) {
            const QChar c = name.at(i);
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char(piece == Hash ? 'f' : 'z');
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

// Why the system refused a file's making: for want of permission (EACCES, EPERM) a refusal a
// caller may tell apart (Outcome::denied), as a save does to write in place.
Outcome refusalOf(int number)
{
    return number == EACCES || number == EPERM ? Outcome::permissionDenied(number) : Outcome::systemFailure(number);
}

} // namespace

QString nameHash(const QString &name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(HashLength));
}

bool isPendingFile(const QString &name)
{
    return namedOf(name, {Hash, Hash}, PendingEnding);
}

bool isPendingFileOf(const QString &name, const QString &owner)
{
    return isPendingFile(name) && QStringView(name).mid(2 + HashLength, HashLength) == nameHash(owner);
}

QString pendingTargetHash(const QString &name)
{
    return name.mid(1, HashLength);
}

QString randomPart()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString part(RandomLength, QLatin1Char('0'));
    for (QChar &c : part)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return part;
}

Outcome takeOwnership(int fd, const QByteArray &path, const struct stat &target)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return refusalOf(errno);
    // Where this program may not give the owner, the group alone may still be given; where it may
    // give neither, the file is its own, as any new file of it is.
    if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid)
        && ::fchown(fd, target.st_uid, target.st_gid) != 0 && made.st_gid != target.st_gid)
        std::ignore = ::fchown(fd, uid_t(-1), target.st_gid);
    // A change of owner clears the set-id bits, so the permissions come after it.
    if (::fchmod(fd, target.st_mode & 07777) == 0)
        return {};
    const Outcome failed = refusalOf(errno);
    ::unlink(path.constData());
    return failed;
}

bool isStagedFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return savedName(name) || isPendingFile(name) || namedOf(name, {Hash, Hash, Random}, KeptEnding);
}

Result<StagedFile> createStagedFile(const QString &target)
{
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    const QFileInfo info(target);
    const QString prefix = info.absolutePath() + QStringLiteral("/.") + nameHash(info.fileName()) + QLatin1Char('.');
    for (int attempt = 0; attempt < 64; ++attempt) {
        StagedFile staged{LockFile(), prefix + randomPart() + QLatin1String(Ending)};
        const QByteArray encoded = QFile::encodeName(staged.path);
        staged.file = LockFile(::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!staged.file.isOpen() && errno == EEXIST)
            continue;
        if (!staged.file.isOpen())
            return refusalOf(errno);
        // A sweep may take the file between its creation and its lock: then another name.
        struct stat created {};
        if (!staged.file.tryLock(LockFile::Mode::Exclusive) || ::fstat(staged.file.descriptor(), &created) != 0
            || created.st_nlink == 0)
            continue;
        if (replacing) {
            if (const Outcome given = takeOwnership(staged.file.descriptor(), encoded, existing); !given)
                return given;
        }
        return staged;
    }
    return Outcome::systemFailure(EEXIST);
}

void removeLeftStagedFiles(const QString &folder)
{
    const QByteArray folderName = QFile::encodeName(folder);
    DIR *dir = ::opendir(folderName.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        if (name[0] != '.' || length <= size_t(EndingLength) || std::strcmp(name + length - EndingLength, Ending) != 0
            || !savedName(QFile::decodeName(name)))
            continue;
        const QByteArray path = folderName + '/' + name;
        // Held by a save that runs (in any process): kept. Removed only while it is the file locked.
        if (const Result<LockFile> left =
                LockFile::take(path, LockFile::Mode::Exclusive, LockFile::regularFile(path, O_RDONLY)))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

} // namespace Fs
