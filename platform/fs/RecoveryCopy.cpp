#include "platform/fs/RecoveryCopy.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>
#include <utility>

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
Outcome makeRecoveryFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    const QString parent = QFileInfo(folder).absolutePath();
    const QByteArray name = encodedPath(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT || !QDir().mkpath(parent) || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
            return Outcome::systemFailure(errno);
    }
    return syncFolder(parent);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool holdsSameBytes(const QString &copy, const QString &original)
{
    return QFileInfo(original).size() == QFileInfo(copy).size() && fileHolds(original, bytesOf(copy));
}

// Removes the copy of `base`: its link first, so that a copy that a power loss leaves without
// one is taken for a copy never complete and removed without a word, then the copy, whatever
// became of the link, then the folder is synced so that neither comes back. When that fails, the
// system's first reason why.
Outcome removeCopy(const QString &base)
{
    Outcome removed;
    for (const QLatin1String &ending : {OriginEnding, CopyEnding}) {
        if (::unlink(encodedPath(base + ending).constData()) != 0 && errno != ENOENT && removed)
            removed = Outcome::systemFailure(errno);
    }
    const Outcome synced = syncFolder(QFileInfo(base).absolutePath());
    return removed ? synced : removed;
}

// The mark reaches the disk with its folder, so that a copy named is not named again after a
// power loss.
bool markNamed(const LeftCopy &left)
{
    const QString base = copyBase(left.copy);
    return ::rename(encodedPath(base + OriginEnding).constData(), encodedPath(base + NamedEnding).constData()) == 0
           && syncFolder(QFileInfo(base).absolutePath()).ok();
}

// The copy at `copy` opened and locked, unless a save that runs holds it or it is no plain file
// of its own name: held, else not open.
LockFile holdLeftCopy(const QString &copy)
{
    const QByteArray copyName = encodedPath(copy);
    Result<LockFile> held =
        LockFile::take(copyName, LockFile::Mode::Exclusive, LockFile::regularFile(copyName, O_RDONLY));
    return held ? std::move(*held) : LockFile();
}

// Hands `found` each copy left and not yet named, holding it until `found` returns, so that no
// other program's start takes it meanwhile; a copy never complete, or whose file holds the same
// bytes again, is removed instead.
void eachLeftCopy(const std::function<void(const LeftCopy &)> &found)
{
    const QDir folder(recoveryFolder());
    const QStringList copies =
        folder.entryList({QLatin1Char('*') + CopyEnding}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : copies) {
        const QString copy = folder.filePath(name);
        const LockFile held = holdLeftCopy(copy);
        if (!held.isOpen())
            continue;
        const QString base = copyBase(copy);
        const QString original = QFileInfo(base + OriginEnding).symLinkTarget();
        if (QFileInfo(base + NamedEnding).isSymLink()) {
            // Named already: the user's to remove.
        } else if (!original.isEmpty() && !holdsSameBytes(copy, original)) {
            found({copy, original});
        } else {
            // Never complete, so its file was never touched; or its file holds the same bytes.
            std::ignore = removeCopy(base); // else tried again at the next start
        }
    }
}

} // namespace

Outcome RecoveryCopy::keep(const QString &original, const QByteArray &content)
{
    const QString folder = recoveryFolder();
    if (Outcome made = makeRecoveryFolder(folder); !made)
        return made;
    const QString name = copyNamePart(original);
    const QByteArray target = encodedPath(QFileInfo(original).absoluteFilePath());
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString base = folder + QLatin1Char('/') + name + QLatin1Char('.') + randomPart();
        const QByteArray copy = encodedPath(base + CopyEnding);
        const QByteArray origin = encodedPath(base + OriginEnding);
        LockFile file(::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!file.isOpen() && errno == EEXIST)
            continue;
        if (!file.isOpen())
            return Outcome::systemFailure(errno);
        const int fd = file.descriptor();
        // A start-up's sweep may take the copy between its creation and its lock: then another name.
        struct stat created {};
        if (!file.tryLock(LockFile::Mode::Exclusive) || ::fstat(fd, &created) != 0 || created.st_nlink == 0)
            continue;
        const auto discard = [&] {
            ::unlink(origin.constData());
            ::unlink(copy.constData());
            file.close();
        };
        const auto fail = [&](const Outcome &failure) {
            discard();
            return failure;
        };
        if (Outcome written =
                writeThrough(fd, [&content](QIODevice &output) { return output.write(content) == content.size(); });
            !written)
            return fail(written);
        if (::fdatasync(fd) != 0)
            return fail(Outcome::systemFailure(errno));
        // The link says the copy is whole.
        if (::symlink(target.constData(), origin.constData()) != 0) {
            const int linkErrno = errno;
            discard();
            if (linkErrno == EEXIST)
                continue;
            return Outcome::systemFailure(linkErrno);
        }
        if (Outcome synced = syncFolder(folder); !synced)
            return fail(synced);
        m_copy = std::move(file);
        m_base = base;
        return {};
    }
    return Outcome::systemFailure(EEXIST);
}

Outcome RecoveryCopy::remove()
{
    if (!m_copy.isOpen())
        return {};
    const Outcome removed = removeCopy(m_base);
    m_copy.close();
    if (removed)
        return {};
    return Outcome::failed(QStringLiteral("the copy of its old content \"%1\" could not be removed: %2")
                               .arg(m_base + CopyEnding, removed.reason()));
}

QString RecoveryCopy::keepForGood()
{
    const QString copy = m_base + CopyEnding;
    std::ignore = markNamed({copy, QString()}); // a copy named again at the next start is no loss
    m_copy.close();
    return copy;
}

QString recoveryFolder()
{
    return GetSpecialFolder(WindowsFolder) + QStringLiteral("/Recovery");
}

QList<LeftCopy> leftRecoveryCopies()
{
    QList<LeftCopy> left;
    eachLeftCopy([&left](const LeftCopy &copy) { left.append(copy); });
    return left;
}

void nameLeftCopies(const std::function<bool(const LeftCopy &)> &name)
{
    eachLeftCopy([&name](const LeftCopy &copy) {
        if (name(copy))
            std::ignore = markNamed(copy); // else named again at the next start
    });
}

} // namespace Fs
