/*
 * Answers fileExists through a per-folder cache: each folder is checked once with FolderExists,
 * and a file is asked of the disk only while its folder exists.
 */
#include "platform/fs/FileProbe.h"

#include "platform/fs/FileSystem.h"

namespace Fs {

bool FileProbe::fileExists(const QString &path)
{
    const QString native = nativePath(path);
    const qsizetype cut = native.lastIndexOf(QLatin1Char('/'));
    // A name with no slash, or only a leading one ("/a"), skips the cache.
    if (cut <= 0)
        return FileExists(native);
    const QString folder = native.left(cut);
    auto known = m_folders.constFind(folder);
    if (known == m_folders.constEnd())
        known = m_folders.insert(folder, FolderExists(folder));
    return known.value() && FileExists(native);
}

} // namespace Fs
