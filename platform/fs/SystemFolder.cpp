#include "platform/fs/SystemFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Fs {

namespace {

bool holdsMarker(const QString &fileName)
{
    static const QStringList suffixes = {QStringLiteral("xml"), QStringLiteral("lng"),
                                         QStringLiteral("sk"), QStringLiteral("xslt"),
                                         QStringLiteral("wsdl")};
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

} // namespace

QString laySystemFolder(const QString &dataDir, const QString &target)
{
    const QDir source(dataDir);
    if (!source.exists())
        return QStringLiteral("Data folder not found: %1").arg(dataDir);
    if (!QDir().mkpath(target))
        return QStringLiteral("Cannot create the folder %1").arg(target);
    const QString absoluteTarget = QDir(target).absolutePath();
    const QByteArray marker = QString::fromUtf16(SystemFolderMarker).toUtf8();

    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = absoluteTarget + QLatin1Char('/') +
                                    source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(destination))
                return QStringLiteral("Cannot create the folder %1").arg(destination);
            continue;
        }
        if (QFileInfo::exists(destination))
            continue;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("Cannot read %1: %2").arg(path, in.errorString());
        QByteArray content = in.readAll();
        if (holdsMarker(path))
            content.replace(marker, absoluteTarget.toUtf8());
        QDir().mkpath(QFileInfo(destination).absolutePath());
        QSaveFile out(destination);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() ||
            !out.commit())
            return QStringLiteral("Cannot write %1: %2").arg(destination, out.errorString());
    }
    return {};
}

} // namespace Fs
