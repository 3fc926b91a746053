#pragma once

#include <QStringList>

namespace Halvane {

// The paths of the last documents opened or saved, most recent first, at most four.
class RecentFiles {
public:
    static constexpr qint32 MaxEntries = 4;

    const QStringList &Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    // Puts the path on top: moved there when the list holds it (in any letter case), else pushed.
    void AddMRUItem(const QString &NewItem);
    // The first entry equal to the path in upper case, or -1.
    qint32 CheckForDuplicateMRU(const QString &path) const;
    // The first entry exactly equal to the path, or -1.
    qint32 GetIndexFormMRU(const QString &path) const;
    // The path on top; the fifth entry falls off.
    void PushMRUEntry(const QString &path);
    // The entry at `index` leaves its place and the path, as given, goes on top.
    void MoveMRUEntry(const QString &path, qint32 index);

private:
    QStringList m_entries;
};

namespace General {

// A path as a recent-files tool shows it: a folder of 26 characters or more is cut to its first
// three characters and "...", followed by the separator and the file name. A path without
// separator stays as it is.
QString ShortenPath(const QString &path);

} // namespace General

} // namespace Halvane
