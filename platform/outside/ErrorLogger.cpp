#include "platform/outside/ErrorLogger.h"

#include "platform/fs/FileSystem.h"
#include "platform/outside/ErrorLogEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrors, "ilbrand.errors")

namespace Outside {

namespace {

// Keeps the log below its limit: a full log becomes "<log>.old", so at most two logs' worth
// of entries are kept.
void moveAsideWhenFull(const QString &path, double maxBytes)
{
    const QFileInfo log(path);
    if (maxBytes <= 0 || !log.isFile() || double(log.size()) < maxBytes)
        return;
    const QString old = path + QStringLiteral(".old");
    QFile::remove(old);
    QFile::rename(path, old);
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

QString ErrorLogger::RecordDurably(const QString &pDescription, const QString &pSource, const QString &pLogBasePath,
                                   double pMaxLogBytes)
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
