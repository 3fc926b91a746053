/*
 * Copies the installed data tree into a system folder without overwriting anything already there.
 * Folders are made as needed. Each new file is written atomically, on the condition that no file
 * exists at its place yet. Files with the listed suffixes have the marker's UTF-8 bytes replaced
 * by the target's absolute path. Every folder that gains an entry is noted in one set and synced
 * at the end. The first failure stops the walk and names the path, and the files already laid
 * stay.
 */
#include "platform/fs/SystemFolder.h"

#include "platform/fs/AtomicWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace Fs {

namespace {

bool holdsMarker(const QString &fileName)
{
    // The suffix is compared in lower case, so "en.LNG" matches. A name without a dot has an empty
    // suffix and never matches.
    static const QStringList suffixes = {QStringLiteral("xml"), QStringLiteral("lng"),
                                         QStringLiteral("sk"), QStringLiteral("xslt"),
                                         QStringLiteral("wsdl")};
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

// Makes `folder` and those it lies in when missing: the folders given a new entry, outermost
// first; none when a folder could not be made.
std::optional<QStringList> makeFolder(const QString &folder)
{
    // For example, take /a/b/c when only /a exists. The recursion stops at /a with an empty list,
    // makes /a/b and notes /a, then makes /a/b/c and notes /a/b, giving [/a, /a/b]. A path that
    // exists as a file makes mkdir fail, so the result is none.
    const QFileInfo info(folder);
    if (info.isDir())
        return QStringList();
    const QString parent = info.absolutePath();
    std::optional<QStringList> changed = makeFolder(parent);
    if (!changed || !QDir().mkdir(info.absoluteFilePath()))
        return std::nullopt;
    changed->append(parent);
    return changed;
}

} // namespace

Outcome laySystemFolder(const QString &dataDir, const QString &target)
{
    const QDir source(dataDir);
    if (!source.exists())
        return Outcome::failed(QStringLiteral("Data folder not found: %1").arg(dataDir));
    // The folders given new entries, synced once at the end rather than after each file.
    QSet<QString> changed;
    // Notes every parent that gained an entry, and reports whether the folder now exists.
    const auto made = [&changed](const QString &folder) {
        const std::optional<QStringList> entered = makeFolder(folder);
        for (const QString &parent : entered.value_or(QStringList()))
            changed.insert(parent);
        return entered.has_value();
    };
    if (!made(target))
        return Outcome::failed(QStringLiteral("Cannot create the folder %1").arg(target));
    const QString absoluteTarget = QDir(target).absolutePath();
    // The replacement works on raw bytes, so it only matches where a file stores the marker in
    // UTF-8.
    const QByteArray marker = QString::fromUtf16(SystemFolderMarker).toUtf8();

    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // For example, dataDir/lang/en.lng becomes <target>/lang/en.lng.
        const QString destination = absoluteTarget + QLatin1Char('/') +
                                    source.relativeFilePath(path);
        // Folders are made even when they are empty, so the laid tree mirrors the data tree.
        if (it.fileInfo().isDir()) {
            if (!made(destination))
                return Outcome::failed(QStringLiteral("Cannot create the folder %1").arg(destination));
            continue;
        }
        if (QFileInfo::exists(destination))
            continue;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return Outcome::failed(QStringLiteral("Cannot read %1: %2").arg(path, in.errorString()));
        QByteArray content = in.readAll();
        if (holdsMarker(path))
            content.replace(marker, absoluteTarget.toUtf8());
        const QString folder = QFileInfo(destination).absolutePath();
        // A folder that already exists returns at once from makeFolder and adds nothing to the
        // set.
        if (!made(folder))
            return Outcome::failed(QStringLiteral("Cannot create the folder %1").arg(folder));
        // A file laid meanwhile by another program is never written over.
        const WriteResult written = writeAtomically(
            destination, [&content](QIODevice &out) { return out.write(content) == content.size(); },
            Expected::noFile(), FolderSync::ByCaller);
        // changed() reports that the file appeared after the exists check; that file is kept as
        // another program laid it.
        if (written.changed())
            continue;
        if (!written)
            return Outcome::failed(QStringLiteral("Cannot write %1: %2").arg(destination, written.reason()));
        // Only folders where a file was really written are synced.
        changed.insert(folder);
    }
    // The set has no order; the first folder that fails to sync ends the call.
    for (const QString &folder : std::as_const(changed)) {
        if (const Outcome settled = settleFolder(folder); !settled)
            return Outcome::failed(QStringLiteral("Cannot sync the folder %1: %2").arg(folder, settled.reason()));
    }
    return {};
}

} // namespace Fs
