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

// The journal, opened (made when `create`) and held locked (LockFile) for as long as it lives;
// another holder is waited for through `wait` when given. Whoever replaces the journal (compact)
// holds its lock.
class HeldJournal {
public:
    HeldJournal(const QString &path, bool create, LockFile::Mode mode, const PublishingJournal::LockWait &wait);

    bool isOpen() const { return m_file.isOpen() && m_state.ok(); }
    // Why it is not open, or why its last append or sync failed.
    const Fs::Outcome &state() const { return m_state; }

    // What it holds, read once while it is held; kept up to date by append.
    const JournalReader &entries();
    [[nodiscard]] bool append(QByteArray lines);
    [[nodiscard]] bool sync();
    void empty() const { (void)::ftruncate(m_file.descriptor(), 0); }
    // Replaced by a journal of `open` alone, written and put in its place durably; left as it is
    // when that fails.
    void compact(const QList<PublishingJournal::Entry> &open) const;

private:
    // One attempt at opening and locking it: false while another holds it.
    bool attempt(bool create, LockFile::Mode mode);
    [[nodiscard]] bool made(const QByteArray &name);

    QString m_path;
    LockFile m_file;
    Fs::Outcome m_state;
    std::optional<JournalReader> m_read;
};

HeldJournal::HeldJournal(const QString &path, bool create, LockFile::Mode mode,
                         const PublishingJournal::LockWait &wait)
    : m_path(path)
{
    const auto again = [&] { return attempt(create, mode); };
    if (!again())
        LockFile::waitFor(m_path, again, wait);
}

bool HeldJournal::attempt(bool create, LockFile::Mode mode)
{
    const QByteArray name = QFile::encodeName(m_path);
    const auto open = [&] {
        for (;;) {
            const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0 || errno != ENOENT || !create) {
                if (fd < 0 && (errno != ENOENT || create))
                    m_state = Fs::Outcome::systemFailure(errno);
                return fd;
            }
            if (!made(name))
                return -1;
        }
    };
    const LockFile::Taken taken = LockFile::take(name, mode, open, m_file);
    if (taken == LockFile::Taken::Failed)
        m_state = Fs::Outcome::systemFailure(errno);
    return taken != LockFile::Taken::HeldElsewhere;
}

// Makes the journal, its folder too when missing, with their entries on disk before a line in it
// counts; false with the reason kept when that fails.
bool HeldJournal::made(const QByteArray &name)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    const bool madeFolder = !QDir(folder).exists();
    if (madeFolder && !QDir().mkpath(folder)) {
        m_state = Fs::Outcome::failed(QStringLiteral("the folder \"%1\" could not be made.").arg(folder));
        return false;
    }
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) {
        m_state = Fs::Outcome::systemFailure(errno);
        return false;
    }
    if (fd >= 0)
        ::close(fd);
    m_state = Fs::SyncFolder(folder);
    if (m_state && madeFolder)
        m_state = Fs::SyncFolder(QFileInfo(folder).absolutePath());
    return m_state.ok();
}

const JournalReader &HeldJournal::entries()
{
    if (!m_read) {
        m_read.emplace();
        // Lines are appended whatever the offset, so reading may move it.
        QFile file;
        if (file.open(m_file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && file.seek(0))
            m_read->read(file.readAll());
    }
    return *m_read;
}

bool HeldJournal::append(QByteArray lines)
{
    // A line a power loss cut short ends where the next one starts.
    if (Fs::EndsMidLine(m_file.descriptor()))
        lines.prepend('\n');
    const Fs::Outcome written = Fs::WriteThrough(m_file.descriptor(), [&lines](QIODevice &output) {
        return output.write(lines) == lines.size();
    });
    if (!written) {
        m_state = written;
        return false;
    }
    if (m_read)
        m_read->read(lines);
    return true;
}

bool HeldJournal::sync()
{
    if (::fdatasync(m_file.descriptor()) == 0)
        return true;
    m_state = Fs::Outcome::systemFailure(errno);
    return false;
}

void HeldJournal::compact(const QList<PublishingJournal::Entry> &open) const
{
    std::ignore = Fs::writeAtomically(m_path, [&](QIODevice &output) {
        for (const PublishingJournal::Entry &entry : open) {
            if (output.write(OpeningLine(entry)) < 0)
                return false;
        }
        return true;
    });
}

// Appends the closing lines to the journal held; emptied once every entry is closed, and an entry
// left open for long does not let its closed neighbours pile up either.
void appendClosing(HeldJournal &journal, const QByteArray &lines)
{
    if (!journal.append(lines))
        return;
    const JournalReader &read = journal.entries();
    const QList<PublishingJournal::Entry> open = read.openEntries();
    if (open.isEmpty())
        journal.empty();
    else if (read.lines() > 4 * open.size() + 64)
        journal.compact(open);
}

} // namespace

PublishingJournal::PublishingJournal(const QString &server, LockWait wait)
    : m_path(QDir(Fs::GetSpecialFolder(Fs::WindowsFolder))
                 .filePath(QStringLiteral("Publishing/%1.journal").arg(Fs::NameHash(server))))
    , m_wait(std::move(wait))
{
}

QString PublishingJournal::RecordPrint(const QString &record)
{
    return QString::fromLatin1(QCryptographicHash::hash(record.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Fs::Outcome PublishingJournal::open(const Entry &entry) const
{
    HeldJournal journal(m_path, true, LockFile::Mode::Exclusive, m_wait);
    if (journal.isOpen() && journal.append(OpeningLine(entry)) && journal.sync())
        return {};
    return Fs::Outcome::failed(
        QStringLiteral("the journal of publications \"%1\" was not written: %2").arg(m_path, journal.state().reason()));
}

void PublishingJournal::close(const QStringList &tokens) const
{
    const QByteArray lines = ClosingLines(tokens);
    if (lines.isEmpty())
        return;
    HeldJournal journal(m_path, false, LockFile::Mode::Exclusive, m_wait);
    if (journal.isOpen())
        appendClosing(journal, lines);
}

bool PublishingJournal::closeNamed(const QString &token, const std::function<void()> &name) const
{
    HeldJournal journal(m_path, false, LockFile::Mode::Exclusive, m_wait);
    if (!journal.isOpen())
        return false;
    const QList<Entry> open = journal.entries().openEntries();
    if (std::none_of(open.cbegin(), open.cend(), [&](const Entry &entry) { return entry.token == token; }))
        return false;
    name();
    appendClosing(journal, ClosingLines({token}));
    return true;
}

QList<PublishingJournal::Entry> PublishingJournal::openEntries() const
{
    HeldJournal journal(m_path, false, LockFile::Mode::Shared, m_wait);
    return journal.isOpen() ? journal.entries().openEntries() : QList<Entry>();
}

} // namespace Halvane
