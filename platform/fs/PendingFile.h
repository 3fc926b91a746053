#pragma once

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/Outcome.h"
#include "platform/fs/Result.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The record a publication writes beside the file it publishes before the upload, to take the
// file's place once the server took the upload: ".<hash of the file's name>.<hash of the
// owner>.ilbpending" (StagedFile.h), one for each file and owner (the server), in the folder
// where the file really is (a link, or a chain of links, is followed to the file at its end), of
// one length whatever the file's name. Empty, it holds no record. It is a lock file (LockFile.h),
// held from before it is read until it is put in place or let go: another holder waits
// meanwhile, or is told. A pending name that is not a regular file (a directory, a FIFO, a
// socket, a symbolic link) is never opened through.
namespace Fs {

// The pending files reserved ahead by path, with the inode each was created as.
using PendingReservations = QHash<QString, quint64>;

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(PendingFile &&other) noexcept;
    PendingFile &operator=(PendingFile &&other) noexcept;
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    ~PendingFile();

    // Holds the pending file of `target` for `owner`, made when there is none and `create` is set
    // (else, for none, the PendingFile given is not held). While another holds it, waits through
    // `wait` (LockFile::take: asked again by name, so that a holder that renames or removes the
    // file is waited for no longer than it keeps the name, whether it lives on or not); without
    // a wait, it is refused (Outcome::heldElsewhere). One made by reservePending for this file
    // keeps its entry in the folder as synced.
    static Result<PendingFile> hold(const QString &target, const QString &owner, bool create,
                                    const PendingReservations &reserved = {}, const LockFile::Wait &wait = {});

    bool isHeld() const { return m_lock.isOpen(); }
    const QString &path() const { return m_path; }
    // The file it stands for, its link resolved.
    const QString &target() const { return m_target; }

    // The record it holds, empty for none.
    Result<QByteArray> read() const;
    // Holds what `write` writes in place of what it held, synced with (unless already synced)
    // its entry in the folder; emptied when that fails. A read-only target fails as in
    // writeAtomically.
    Outcome write(const std::function<bool(QIODevice &)> &write);
    // Its record settled: emptied.
    Outcome clear();
    // Renamed, still held, to a kept file of its own (".<hashes>.<random>.ilbkept") that no
    // publication takes again, beside those kept before for the same file and owner, which all
    // stay: its path.
    Result<QString> setAside();
    // Renamed over its target, as writeAtomically puts its staged file but leaving the folder's
    // sync to the caller (settleFolder), and only while the target is what `expected` says (else
    // the target is not replaced, Outcome::changed); kept as it is when that fails. The target as
    // written.
    WriteResult putInPlace(const Expected &expected);
    // Let go; removed when it holds no record.
    void release();

private:
    LockFile m_lock;
    QString m_path;
    QString m_target;
    bool m_entrySynced = false;
    // The digest of the record written while held, taken as it was written.
    std::optional<quint64> m_digest;
};

// The path of the pending file of `target` for `owner`.
QString pendingFilePath(const QString &target, const QString &owner);

// Pending files reserved for those of `targets` that have none, nor one in `reserved` (each once,
// read-only ones none), created empty, with one sync of each of their folders for them all, so
// that a write into one syncs its own data alone: those it made.
Result<PendingReservations> reservePending(const QStringList &targets, const QString &owner,
                                           const PendingReservations &reserved = {});
// Removes the reserved pending files that are still as reserved: empty and held by no one.
void dropReserved(const PendingReservations &reserved);

// Sets `record` aside as a kept file of the pending file of `target` for `owner`, as
// PendingFile::setAside names one, written whole and synced before it takes that name, then its
// folder synced: its path. What it holds stays, as a record set aside does.
Result<QString> keepRecord(const QString &target, const QString &owner, const QByteArray &record);

// The kept files (PendingFile::setAside) of the pending file at `pending`, as paths.
QStringList keptRecordsOf(const QString &pending);

// What a pending or kept file holds, read without following a link and without waiting for its
// holder; empty when it cannot be read.
QByteArray pendingRecordIn(const QString &path);

// What a look at a pending file found: what it holds (as pendingRecordIn), and whether a
// publication holds it now.
struct PendingLook {
    QByteArray record;
    bool held = false;
};
// Looks at the pending file at `path` under a shared lock of its own, taken without waiting.
PendingLook lookAtPendingFile(const QString &path);

} // namespace Fs
