#include "platform/fs/AtomicWrite.h"

#include "platform/fs/FileSystem.h"

#include <QFileInfo>
#include <QSaveFile>

namespace Fs {

WriteResult writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString file = nativePath(path);
    const QFileInfo info(file);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writable)))
        return {WriteResult::ReadOnly, QStringLiteral("the file is read-only.")};
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return {WriteResult::Io, output.errorString()};
    if (!write(output)) {
        output.cancelWriting();
        return {WriteResult::Io, output.errorString()};
    }
    if (!output.commit())
        return {WriteResult::Io, output.errorString()};
    return {};
}

} // namespace Fs
