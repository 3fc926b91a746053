#include "platform/outside/ErrorLogger.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/LockFile.h"
#include "platform/outside/ErrorLogEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcErrors, "ilbrand.errors")

namespace Outside {

namespace {

// Keeps the log below its limit: a full log becomes "<log>.old", replacing the one before, so at
// most two logs' worth of entries are kept. Programs sharing the log move it under its lock,
// taken on the file still at its name (LockFile::take, its links followed), so that a log another
// program just moved aside is never replaced by the next one; by one rename, so that an entry
// appended to it meanwhile goes with it. A lock held elsewhere is that program moving it.
void moveAsideWhenFull(const QString &path, double maxBytes)
{
    if (maxBytes <= 0)
        return;
    const QByteArray name = QFile::encodeName(path);
    // A log this user may write but not read is moved aside as well.
    const auto open = [&name]() -> Fs::Result<Fs::LockFile> {
        Fs::LockFile log(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!log.isOpen() && errno == EACCES)
            log = Fs::LockFile(::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC));
        if (!log.isOpen())
            return Fs::Outcome::systemFailure(errno);
        return log;
    };
    const Fs::Result<Fs::LockFile> held = Fs::LockFile::take(name, Fs::LockFile::Mode::Exclusive, open,
                                                             Fs::LockFile::Naming::FollowingLinks);
    struct stat opened {};
    if (held && ::fstat(held->descriptor(), &opened) == 0 && S_ISREG(opened.st_mode)
        && double(opened.st_size) >= maxBytes
        && ::rename(name.constData(), QFile::encodeName(path + QStringLiteral(".old")).constData()) == 0)
        // On disk before the next entry starts the new log: a power loss then loses neither.
        std::ignore = Fs::syncFolder(QFileInfo(path).absolutePath()); // a log kept whole is no loss either way
}

} // namespace

bool ErrorLogger::RecordError(qint32, const QString &pDescription, const QString &, const QString &pSource,
                              Com::ComError &pError, qint32 pMode, const QString &pLogBasePath,
                              double pMaxLogBytes, qint32, qint32, const QString &pExtra, qint32)
{
    const QString description =
        pExtra.isEmpty() ? pDescription : pDescription + QLatin1Char(' ') + pExtra;
    if (pMode == 1) {
        qCWarning(lcErrors).noquote() << QStringLiteral("Error %1: %2 (source:%3)")
                                             .arg(pError.number())
                                             .arg(description, pSource);
        return true;
    }
    if (pMode != 0)
        return false;
    const QString path = logPath(pLogBasePath);
    moveAsideWhenFull(path, pMaxLogBytes);
    return appendErrorLog(path, pError.number(), pSource, QString(), description);
}

Fs::Outcome ErrorLogger::RecordDurably(const QString &pDescription, const QString &pSource,
                                       const QString &pLogBasePath, double pMaxLogBytes)
{
    const QString path = logPath(pLogBasePath);
    moveAsideWhenFull(path, pMaxLogBytes);
    return appendErrorLogDurably(path, 0, pSource, QString(), pDescription);
}

QString ErrorLogger::logPath(const QString &logBasePath)
{
    if (logBasePath.isEmpty())
        return programLogPath();
    const QString base = Fs::nativePath(logBasePath);
    if (base.endsWith(QLatin1Char('/')) || QFileInfo(base).isDir()) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        return QDir(base).filePath(program + QStringLiteral(".Log"));
    }
    return base + QStringLiteral(".Log");
}

} // namespace Outside
