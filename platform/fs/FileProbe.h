#pragma once

#include <QHash>
#include <QString>

namespace Fs {

// Asks whether many files exist, as FileExists does, when they lie in few folders: each folder
// is looked at once, and a missing one answers for all its files without asking the disk again
// (a catalog copied from another machine names hundreds of jobs in folders this one lacks).
// Keep one only for a pass over the files: it does not see folders made or removed after.
class FileProbe {
public:
    bool fileExists(const QString &path);

private:
    QHash<QString, bool> m_folders;
};

} // namespace Fs
