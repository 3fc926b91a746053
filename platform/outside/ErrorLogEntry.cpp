#include "platform/outside/ErrorLogEntry.h"

#include "platform/fs/FileSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace Outside {

namespace {

bool append(const QString &path, const QByteArray &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(entry) == entry.size() && file.flush();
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
    const QString fallback = QDir(Fs::GetSpecialFolder(Fs::WindowsFolder)).filePath(QFileInfo(logPath).fileName());
    return QDir().mkpath(QFileInfo(fallback).path()) && append(fallback, entry);
}

} // namespace Outside
