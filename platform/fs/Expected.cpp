/*
 * Builds each case of Expected and checks a file's descriptor against it. asFound opens what is at
 * the path, turning a missing file into noFile and a readable one into state of what it saw.
 */
#include "platform/fs/Expected.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"

#include <QFile>

#include <utility>

namespace Fs {

Expected Expected::noFile()
{
    return Expected(Case::NoFile);
}

Expected Expected::state(const SeenFile &seen)
{
    return Expected(Case::State, seen);
}

Result<Expected> Expected::asFound(const QString &path)
{
    const Result<LockFile> file = openRegularDescriptor(nativePath(path));
    // Only a missing file counts as none; a file that fails to open in any other way gives its
    // failure instead.
    if (file.missing())
        return noFile();
    if (!file)
        return file.outcome();
    const std::optional<SeenFile> seen = SeenFile::of(file->descriptor());
    if (!seen)
        return Outcome::failed(QStringLiteral("a read failed, or another program keeps changing it"));
    return state(*seen);
}

Expected Expected::confirmed()
{
    return Expected(Case::Confirmed);
}

Expected Expected::lastWriterWins()
{
    return Expected(Case::LastWriterWins);
}

Expected &Expected::makingWay(std::function<Undo()> step)
{
    m_makeWay = std::move(step);
    return *this;
}

Expected::Undo Expected::makeWay() const
{
    return m_makeWay ? m_makeWay() : Undo();
}

bool Expected::matches(int fd) const
{
    switch (m_case) {
    case Case::NoFile:
        return fd < 0;
    case Case::State:
        return fd >= 0 && m_seen->stillAt(fd);
    // These two accept anything, including -1 for no file.
    case Case::Confirmed:
    case Case::LastWriterWins:
        break;
    }
    return true;
}

} // namespace Fs
