#include "platform/outside/ErrorLogEntry.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Result.h"
#include "platform/fs/WriteThrough.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Outside {

namespace {

// The log open to append, made when missing; to read too when this user may, so that a torn end
// can be seen. Its descriptor, for the caller to close.
Fs::Result<int> openToAppend(const QByteArray &name)
{
    int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fs::Outcome::systemFailure(errno);
    return fd;
}

// Appends the entry on a line of its own, so that a reader passes over a torn one before it, and,
// when `durable`, syncs it (and the log's name when it was made); when that fails, the system's
// reason. What a failed append wrote is never taken back: another program may have appended its
// own entry after it, and the log is only ever added to.
Fs::Outcome appendEntry(const QString &path, const QByteArray &entry, bool durable)
{
    const QByteArray name = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    const Fs::Result<int> opened = openToAppend(name);
    if (!opened)
        return opened.outcome();
    const int fd = *opened;
    const QByteArray bytes = Fs::endsMidLine(fd) ? QByteArrayLiteral("\r\n") + entry : entry;
    Fs::Outcome appended =
        Fs::writeThrough(fd, [&bytes](QIODevice &output) { return output.write(bytes) == bytes.size(); });
    if (appended && durable && ::fdatasync(fd) != 0)
        appended = Fs::Outcome::systemFailure(errno);
    ::close(fd);
    if (appended && durable && !existed)
        appended = Fs::syncFolder(QFileInfo(path).absolutePath());
    return appended;
}

// Where an entry goes when its log cannot take it: a log of that name in the system folder.
QString fallbackOf(const QString &logPath)
{
    return QDir(Fs::GetSpecialFolder(Fs::WindowsFolder)).filePath(QFileInfo(logPath).fileName());
}

} // namespace

QString errorLogEntry(qint32 number, const QString &source, const QString &label, const QString &description)
{
    return errorLogEntry(number, source, label, description, QDateTime::currentDateTime());
}

QString errorLogEntry(qint32 number, const QString &source, const QString &label, const QString &description,
                      const QDateTime &when)
{
    const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + QLocale::system().toString(when.time(), QStringLiteral("HH:mm:ss"));
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral(" -- ERROR --") + crlf
        + QStringLiteral("\tDATE   : ") + date + crlf
        + QStringLiteral("\tNUMBER : ") + QString::number(number) + crlf
        + QStringLiteral("\tSOURCE : ") + source + label + crlf
        + QStringLiteral("\tDESCRIPTION: ") + description + crlf
        + QString(60, QLatin1Char('-')) + crlf;
}

QString programLogPath()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".Log"));
}

bool appendErrorLog(const QString &logPath, qint32 number, const QString &source, const QString &label,
                    const QString &description)
{
    const QByteArray entry = errorLogEntry(number, source, label, description).toUtf8();
    if (appendEntry(logPath, entry, false))
        return true;
    const QString fallback = fallbackOf(logPath);
    return QDir().mkpath(QFileInfo(fallback).path()) && appendEntry(fallback, entry, false);
}

Fs::Outcome appendErrorLogDurably(const QString &logPath, qint32 number, const QString &source, const QString &label,
                                  const QString &description)
{
    const QByteArray entry = errorLogEntry(number, source, label, description).toUtf8();
    Fs::Outcome appended = appendEntry(logPath, entry, true);
    if (appended)
        return appended;
    const QString fallback = fallbackOf(logPath);
    if (fallback == logPath || !QDir().mkpath(QFileInfo(fallback).path()))
        return appended;
    return appendEntry(fallback, entry, true);
}

} // namespace Outside
