#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// A fresh system folder laid from the installed data in a temporary folder, made the current
// one ($ILBRAND_HOME) for as long as the object lives.
class TempSystemFolder {
public:
    TempSystemFolder();
    ~TempSystemFolder();

    QString path() const { return m_dir.path(); }
    // Absolute path of a file or folder inside the system folder.
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    TempSystemFolder(const TempSystemFolder &) = delete;
    TempSystemFolder &operator=(const TempSystemFolder &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};

// The source tree's data folder.
QString dataDir();

} // namespace TestSupport
