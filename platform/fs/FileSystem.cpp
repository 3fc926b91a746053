/*
 * Maps suite paths to the native form at each entry point and answers existence, read-only and
 * same-file questions through QFileInfo or a direct stat. FolderFiles hides staged saves through
 * isStagedFile, and GetSpecialFolder resolves its one special folder from the environment.
 */
#include "platform/fs/FileSystem.h"

#include "platform/fs/StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Fs {

QString systemReason(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString nativePath(const QString &path)
{
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}

QString validPath(const QString &path)
{
    QString valid = path;
    // For example "C:/x/y" becomes "C:\x\y" and "a\b" becomes "a/b"; any colon, not only a
    // drive's, picks the Windows form.
    if (valid.contains(QLatin1Char(':')) || valid.startsWith(QLatin1String("\\\\")))
        valid.replace(QLatin1Char('/'), QLatin1Char('\\'));
    else
        valid.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return valid;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(nativePath(path));
    return info.exists() && info.isFile();
}

bool FolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(nativePath(path)).isDir();
}

bool FileReadOnly(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Every save asks this: one stat and one access, not a file info's several calls.
    const QByteArray file = QFile::encodeName(nativePath(path));
    struct stat status {};
    if (::stat(file.constData(), &status) != 0)
        return false;
    // A file with no write bit is read-only even where access() would let root write it; otherwise
    // access decides for this user. A failed stat counts as not read-only.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.constData(), W_OK) != 0;
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Equal text answers without touching the disk; different texts match only when both stat and
    // give one device and inode.
    if (a == b)
        return true;
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(nativePath(a)).constData(), &first) == 0
           && ::stat(QFile::encodeName(nativePath(b)).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

QStringList FolderFiles(const QString &path)
{
    if (!FolderExists(path))
        return {};
    QStringList files = QDir(nativePath(path)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Staged save files never appear as folder content.
    files.removeIf([](const QString &name) { return isStagedFile(name); });
    return files;
}

QString GetSpecialFolder(int folder)
{
    if (folder != WindowsFolder)
        return {};
    const QString home = qEnvironmentVariable("ILBRAND_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // cleanPath drops doubled and trailing slashes from either source.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/ilbrand"));
}

} // namespace Fs
