#pragma once

#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Halvane {

// The publications under way to one server, kept in the system folder ("Publishing/<hash of the
// server>.journal"), so that every publication to that server sees what the others left behind,
// whatever became of their files: a line opens an entry (a pending file, the file it was written
// for and what names the server entry its record describes, synced before that record is
// uploaded), another closes it by its token (the record settled, or named in the error log). The
// file is a lock file (Fs::LockFile), held while it is read or written, and emptied once every
// entry it holds is closed; its lines are PublishingJournalText.h's.
class PublishingJournal {
public:
    struct Entry {
        QString pending;
        QString source;
        // Its own among all entries (Fs::randomPart).
        QString token;
        // The server entry: "job" or "catalog", its id, its description, and the record written
        // for it as RecordPrint gives it. Empty (id 0) in an entry an earlier build opened.
        QString kind;
        qint32 id = 0;
        QString description;
        QString record;
    };

    // Another program's hold of the journal is waited for through `wait` (Fs::LockFile::Wait), by
    // default without a word.
    explicit PublishingJournal(const QString &server, Fs::LockFile::Wait wait = Fs::LockFile::waitQuietly);

    const QString &path() const { return m_path; }
    // What stands for a record (the text of its element) in an entry.
    static QString RecordPrint(const QString &record);

    // Each gives up when its wait for the journal is given up (Fs::Outcome::givenUp), and fails,
    // with the system's reason, when the journal cannot be opened or read; no journal holds no entry.
    // Opens an entry, synced to disk before it returns.
    Fs::Outcome open(const Entry &entry) const;
    // Closes the entries of these tokens, all in one line's write; one whose line is lost is
    // closed by the next publication that finds it settled.
    Fs::Outcome close(const QStringList &tokens) const;
    // Under the journal's lock, so that no other publication names it too: when the entry of
    // `token` is still open, runs `name` (which may raise, leaving it open), then closes it.
    // Whether it was open.
    Fs::Result<bool> closeNamed(const QString &token, const std::function<void()> &name) const;
    // The entries open, in the order they were opened.
    Fs::Result<QList<Entry>> openEntries() const;

private:
    QString m_path;
    Fs::LockFile::Wait m_wait;
};

} // namespace Halvane
