#pragma once

#include "platform/fs/AtomicWrite.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Halvane {

// The publications under way to one server, kept in the system folder ("Publishing/<hash of the
// server>.journal"), so that every publication to that server sees what the others left behind,
// whatever became of their files: a line opens an entry (a pending file and the file it was
// written for, synced before its record is uploaded), another closes it (the record settled, or
// named in the error log). The file is locked while it is read or written, and emptied once every
// entry it holds is closed.
class PublishingJournal {
public:
    struct Entry {
        QString pending;
        QString source;
        // Its own among the entries of one pending file (Fs::RandomPart).
        QString token;
    };

    explicit PublishingJournal(const QString &server);

    // Opens an entry, synced to disk before it returns.
    [[nodiscard]] Fs::WriteResult open(const Entry &entry) const;
    // Closes the entries of these tokens; one whose close is lost is closed by the next
    // publication that finds it settled.
    void close(const QStringList &tokens) const;
    // Closes every entry of a pending file, its record settled or named.
    void closeFor(const QString &pending) const;
    // The entries open, in the order they were opened.
    QList<Entry> openEntries() const;
    bool isOpen(const QString &pending) const;

private:
    void append(const QByteArray &lines) const;

    QString m_path;
};

} // namespace Halvane
