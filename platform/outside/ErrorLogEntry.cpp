#include "platform/outside/ErrorLogEntry.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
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

bool append(const QString &path, const QByteArray &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(entry) == entry.size() && file.flush();
}

// Appends the entry and syncs it: the system's reason why not, empty once on disk.
QString appendDurably(const QString &path, const QByteArray &entry)
{
    const QByteArray name = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fs::SystemReason(errno);
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    QString reason;
    if (Fs::WriteThrough(fd, [&entry](QIODevice &output) { return output.write(entry) == entry.size(); }, reason))
        reason = ::fdatasync(fd) == 0 ? QString() : Fs::SystemReason(errno);
    // An entry not on disk is taken back, so that the one written once it can be is the only one.
    if (!reason.isEmpty() && sized)
        (void)::ftruncate(fd, before.st_size);
    ::close(fd);
    if (reason.isEmpty() && !existed)
        reason = Fs::SyncFolder(QFileInfo(path).absolutePath());
    return reason;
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
    if (append(logPath, entry))
        return true;
    const QString fallback = fallbackOf(logPath);
    return QDir().mkpath(QFileInfo(fallback).path()) && append(fallback, entry);
}

QString appendErrorLogDurably(const QString &logPath, qint32 number, const QString &source, const QString &label,
                              const QString &description)
{
    const QByteArray entry = errorLogEntry(number, source, label, description).toUtf8();
    const QString reason = appendDurably(logPath, entry);
    if (reason.isEmpty())
        return {};
    const QString fallback = fallbackOf(logPath);
    if (fallback == logPath || !QDir().mkpath(QFileInfo(fallback).path()))
        return reason;
    return appendDurably(fallback, entry);
}

} // namespace Outside
