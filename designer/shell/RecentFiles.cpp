/*
 * Keeps the recent-files list most recent first and no longer than MaxEntries, and shortens paths
 * for display. AddMRUItem uses the case-blind lookup to choose between pushing a new entry and
 * moving a held one; GetIndexFormMRU is the exact-case lookup.
 */
#include "designer/shell/RecentFiles.h"

#include "designer/shell/PathHelpers.h"

#include <algorithm>

namespace Halvane {

void RecentFiles::AddMRUItem(const QString &NewItem)
{
    // The match ignores case: adding "c:\A.mjf" while "C:\a.mjf" is held moves that entry to the
    // top under the new spelling.
    const qint32 index = CheckForDuplicateMRU(NewItem);
    if (index < 0)
        PushMRUEntry(NewItem);
    else
        MoveMRUEntry(NewItem, index);
}

qint32 RecentFiles::CheckForDuplicateMRU(const QString &path) const
{
    const QString upper = path.toUpper();
    for (qint32 i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].toUpper() == upper)
            return i;
    }
    return -1;
}

qint32 RecentFiles::GetIndexFormMRU(const QString &path) const
{
    return static_cast<qint32>(m_entries.indexOf(path));
}

void RecentFiles::PushMRUEntry(const QString &path)
{
    m_entries.prepend(path);
    // Only a push can grow the list, so dropping one entry keeps it at MaxEntries; a move keeps
    // its size.
    if (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

void RecentFiles::MoveMRUEntry(const QString &path, qint32 index)
{
    m_entries.removeAt(index);
    m_entries.prepend(path);
}

namespace General {

QString ShortenPath(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (separator < 0)
        return path;
    const QString folder = GetPathFolder(path);
    // "C:\Projects\Halvane\Examples\a.mjf" has a 28-character folder, so it becomes "C:\" + "..."
    // + "\" + "a.mjf", that is "C:\...\a.mjf".
    if (folder.size() < 26)
        return path;
    return folder.left(3) + QStringLiteral("...") + path.at(separator) + GetPathFileName(path);
}

} // namespace General

} // namespace Halvane
