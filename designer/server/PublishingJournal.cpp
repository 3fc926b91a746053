#include "designer/server/PublishingJournal.h"

#include "designer/server/PublishingJournalText.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace Halvane {

namespace {

using Fs::LockFile;

// The journal, opened (made when `create`) and held locked (LockFile) for as long as it lives.
// Whoever replaces the journal (compact) holds its lock.
class HeldJournal {
public:
    // The journal at `path` held, another holder waited for through `wait`; or why not
    // (Fs::Outcome::missing when there is none and not `create`, givenUp when the wait was).
    static Fs::Result<HeldJournal> hold(const QString &path, bool create, LockFile::Mode mode,
                                        const LockFile::Wait &wait);

    // What it holds, read once while it is held and kept up to date by append; why not when it
    // cannot be read.
    Fs::Result<const JournalReader *> entries();
    Fs::Outcome append(QByteArray lines);
    Fs::Outcome sync() const;
    void empty() const { (void)::ftruncate(m_file.descriptor(), 0); }
    // Replaced by a journal of `open` alone, written and put in its place durably; left as it is
    // when that fails.
    void compact(const QList<PublishingJournal::Entry> &open) const;

private:
    HeldJournal(const QString &path, LockFile file) : m_path(path), m_file(std::move(file)) {}

    QString m_path;
    LockFile m_file;
    std::optional<JournalReader> m_read;
};

// Makes the journal at `path`, its folder too when missing, with their entries on disk before a
// line in it counts.
Fs::Outcome makeJournal(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const bool madeFolder = !QDir(folder).exists();
    if (madeFolder && !QDir().mkpath(folder))
        return Fs::Outcome::failed(QStringLiteral("the folder \"%1\" could not be made.").arg(folder));
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST)
        return Fs::Outcome::systemFailure(errno);
    if (fd >= 0)
        ::close(fd);
    Fs::Outcome synced = Fs::syncFolder(folder);
    if (synced && madeFolder)
        synced = Fs::syncFolder(QFileInfo(folder).absolutePath());
    return synced;
}

Fs::Result<HeldJournal> HeldJournal::hold(const QString &path, bool create, LockFile::Mode mode,
                                          const LockFile::Wait &wait)
{
    const QByteArray name = QFile::encodeName(path);
    const auto open = [&]() -> Fs::Result<LockFile> {
        for (;;) {
            LockFile file(::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
            if (file.isOpen())
                return file;
            if (errno != ENOENT)
                return Fs::Outcome::systemFailure(errno);
            if (!create)
                return Fs::Outcome::missingFile();
            if (const Fs::Outcome made = makeJournal(path); !made)
                return made;
        }
    };
    Fs::Result<LockFile> taken = LockFile::take(name, mode, open, wait);
    if (!taken)
        return taken.outcome();
    return HeldJournal(path, std::move(*taken));
}

Fs::Result<const JournalReader *> HeldJournal::entries()
{
    if (!m_read) {
        // Lines are appended whatever the offset, so reading may move it.
        QFile file;
        if (!file.open(m_file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
            return Fs::Outcome::failed(file.errorString());
        const QByteArray text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Fs::Outcome::failed(file.errorString());
        m_read.emplace();
        m_read->read(text);
    }
    return &*m_read;
}

Fs::Outcome HeldJournal::append(QByteArray lines)
{
    // A line a power loss cut short ends where the next one starts.
    if (Fs::endsMidLine(m_file.descriptor()))
        lines.prepend('\n');
    const Fs::Outcome written = Fs::writeThrough(m_file.descriptor(), [&lines](QIODevice &output) {
        return output.write(lines) == lines.size();
    });
    if (written && m_read)
        m_read->read(lines);
    return written;
}

Fs::Outcome HeldJournal::sync() const
{
    return ::fdatasync(m_file.descriptor()) == 0 ? Fs::Outcome() : Fs::Outcome::systemFailure(errno);
}

void HeldJournal::compact(const QList<PublishingJournal::Entry> &open) const
{
    std::ignore = Fs::writeAtomically(m_path, [&](QIODevice &output) {
        for (const PublishingJournal::Entry &entry : open) {
            if (output.write(OpeningLine(entry)) < 0)
                return false;
        }
        return true;
    }, Fs::Expected::lastWriterWins());
}

// Appends the closing lines to the journal held; emptied once every entry is closed, and an entry
// left open for long does not let its closed neighbours pile up either.
void appendClosing(HeldJournal &journal, const QByteArray &lines)
{
    if (!journal.append(lines))
        return;
    // Unread, it is left as it is.
    const Fs::Result<const JournalReader *> read = journal.entries();
    if (!read)
        return;
    const QList<PublishingJournal::Entry> open = (*read)->openEntries();
    if (open.isEmpty())
        journal.empty();
    else if ((*read)->lines() > 4 * open.size() + 64)
        journal.compact(open);
}

// A journal that failed (`step` says how) as the publication reports it; a wait given up stays one.
Fs::Outcome failedAs(const Fs::Outcome &outcome, const QString &path, const QString &step)
{
    if (outcome || outcome.givenUp())
        return outcome;
    return Fs::Outcome::failed(
        QStringLiteral("the journal of publications \"%1\" %2: %3").arg(path, step, outcome.reason()));
}

} // namespace

PublishingJournal::PublishingJournal(const QString &server, LockFile::Wait wait)
    : m_path(QDir(Fs::GetSpecialFolder(Fs::WindowsFolder))
                 .filePath(QStringLiteral("Publishing/%1.journal").arg(Fs::nameHash(server))))
    , m_wait(std::move(wait))
{
}

QString PublishingJournal::RecordPrint(const QString &record)
{
    return QString::fromLatin1(QCryptographicHash::hash(record.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Fs::Outcome PublishingJournal::open(const Entry &entry) const
{
    Fs::Result<HeldJournal> journal = HeldJournal::hold(m_path, true, LockFile::Mode::Exclusive, m_wait);
    Fs::Outcome written = journal ? journal->append(OpeningLine(entry)) : journal.outcome();
    if (written)
        written = journal->sync();
    return failedAs(written, m_path, QStringLiteral("was not written"));
}

Fs::Outcome PublishingJournal::close(const QStringList &tokens) const
{
    const QByteArray lines = ClosingLines(tokens);
    if (lines.isEmpty())
        return {};
    Fs::Result<HeldJournal> journal = HeldJournal::hold(m_path, false, LockFile::Mode::Exclusive, m_wait);
    // No journal has no entry open to close.
    if (journal.missing())
        return {};
    if (!journal)
        return failedAs(journal.outcome(), m_path, QStringLiteral("could not be opened"));
    appendClosing(*journal, lines);
    return {};
}

Fs::Result<bool> PublishingJournal::closeNamed(const QString &token, const std::function<void()> &name) const
{
    Fs::Result<HeldJournal> journal = HeldJournal::hold(m_path, false, LockFile::Mode::Exclusive, m_wait);
    if (journal.missing())
        return false;
    if (!journal)
        return failedAs(journal.outcome(), m_path, QStringLiteral("could not be opened"));
    const Fs::Result<const JournalReader *> read = journal->entries();
    if (!read)
        return failedAs(read.outcome(), m_path, QStringLiteral("could not be read"));
    const QList<Entry> open = (*read)->openEntries();
    if (std::none_of(open.cbegin(), open.cend(), [&](const Entry &entry) { return entry.token == token; }))
        return false;
    name();
    appendClosing(*journal, ClosingLines({token}));
    return true;
}

Fs::Result<QList<PublishingJournal::Entry>> PublishingJournal::openEntries() const
{
    Fs::Result<HeldJournal> journal = HeldJournal::hold(m_path, false, LockFile::Mode::Shared, m_wait);
    if (journal.missing())
        return QList<Entry>();
    if (!journal)
        return failedAs(journal.outcome(), m_path, QStringLiteral("could not be opened"));
    const Fs::Result<const JournalReader *> read = journal->entries();
    if (!read)
        return failedAs(read.outcome(), m_path, QStringLiteral("could not be read"));
    return (*read)->openEntries();
}

} // namespace Halvane
