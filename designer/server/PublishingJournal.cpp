#include "designer/server/PublishingJournal.h"

#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PendingFile.h"
#include "platform/fs/StagedFile.h"
#include "platform/fs/WriteThrough.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace Halvane {

namespace {

// "+ pending source token kind id description record" opens an entry, "- token" closes it; an
// earlier build opened one with "+ pending source token" and closed a pending file's entries with
// "= pending".
const QByteArray Opened = QByteArrayLiteral("+");
const QByteArray Closed = QByteArrayLiteral("-");
const QByteArray ClosedFor = QByteArrayLiteral("=");

QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray &field)
{
    return QUrl::fromPercentEncoding(field);
}

QString journalError(int number = errno)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QByteArray openingLine(const PublishingJournal::Entry &entry)
{
    return Opened + '\t' + encoded(entry.pending) + '\t' + encoded(entry.source) + '\t' + encoded(entry.token) + '\t'
           + encoded(entry.kind) + '\t' + QByteArray::number(entry.id) + '\t' + encoded(entry.description) + '\t'
           + encoded(entry.record) + '\n';
}

// The journal, opened (made when `create`) and locked (shared or not) for as long as it lives.
// Whoever replaces the journal (compact) holds its lock: a holder that waited checks that the
// journal still has its name once it holds it.
class Locked {
public:
    Locked(const QString &path, bool create, bool exclusive, const PublishingJournal::LockWait &wait = {})
        : m_path(path)
    {
        const QByteArray name = QFile::encodeName(path);
        for (;;) {
            m_fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
            if (m_fd < 0 && errno == ENOENT && create) {
                if (!made(name))
                    return;
                continue;
            }
            if (m_fd < 0) {
                if (errno != ENOENT || create)
                    m_reason = journalError();
                return;
            }
            if (!lock(exclusive, wait))
                return;
            struct stat opened {};
            struct stat named {};
            if (::fstat(m_fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_ino == named.st_ino
                && opened.st_dev == named.st_dev)
                return;
            ::close(std::exchange(m_fd, -1));
        }
    }
    ~Locked()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

    bool isOpen() const { return m_fd >= 0 && m_reason.isEmpty(); }

    // Takes the lock; held elsewhere, waits through `wait` when given, which may raise.
    bool lock(bool exclusive, const PublishingJournal::LockWait &wait)
    {
        const int kind = exclusive ? LOCK_EX : LOCK_SH;
        const auto taken = [&](int how) {
            int locked;
            do
                locked = ::flock(m_fd, kind | how);
            while (locked != 0 && errno == EINTR);
            return locked == 0;
        };
        if (taken(LOCK_NB))
            return true;
        if (errno == EWOULDBLOCK && !wait && taken(0))
            return true;
        if (errno == EWOULDBLOCK && wait) {
            // A constructor that raises leaves its destructor unrun.
            auto closed = qScopeGuard([this] { ::close(std::exchange(m_fd, -1)); });
            wait(Fs::PendingHolder(m_path), [&] { return taken(LOCK_NB); });
            closed.dismiss();
            return true;
        }
        m_reason = journalError();
        return false;
    }

    // Makes the journal, its folder too when missing, with their entries on disk before a line in
    // it counts; false with the reason kept when that fails.
    bool made(const QByteArray &name)
    {
        const QString folder = QFileInfo(m_path).absolutePath();
        const bool madeFolder = !QDir(folder).exists();
        if (madeFolder && !QDir().mkpath(folder)) {
            m_reason = QStringLiteral("the folder \"%1\" could not be made.").arg(folder);
            return false;
        }
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) {
            m_reason = journalError();
            return false;
        }
        if (fd >= 0)
            ::close(fd);
        m_reason = Fs::SyncFolder(folder).reason();
        if (m_reason.isEmpty() && madeFolder)
            m_reason = Fs::SyncFolder(QFileInfo(folder).absolutePath()).reason();
        return m_reason.isEmpty();
    }
    const QString &reason() const { return m_reason; }

    qsizetype lines() const { return all().count('\n'); }

    // The open entries, in the order they were opened, read in one pass.
    QList<PublishingJournal::Entry> entries() const
    {
        const QByteArray text = all();
        QList<PublishingJournal::Entry> opened;
        QList<bool> closed;
        QHash<QString, qsizetype> byToken;
        QHash<QString, QList<qsizetype>> byPending;
        // A line cut short by a stop is not one.
        for (const QByteArray &line : text.split('\n').mid(0, text.count('\n'))) {
            const QList<QByteArray> fields = line.split('\t');
            const QString field = decoded(fields.value(1));
            if (fields.value(0) == Opened && (fields.size() == 4 || fields.size() == 8)) {
                PublishingJournal::Entry entry{field, decoded(fields.at(2)), decoded(fields.at(3)), {}, 0, {}, {}};
                if (fields.size() == 8) {
                    entry.kind = decoded(fields.at(4));
                    entry.id = fields.at(5).toInt();
                    entry.description = decoded(fields.at(6));
                    entry.record = decoded(fields.at(7));
                }
                byToken.insert(entry.token, opened.size());
                byPending[entry.pending].append(opened.size());
                opened.append(entry);
                closed.append(false);
            } else if (fields.value(0) == Closed) {
                if (const auto at = byToken.constFind(field); at != byToken.cend())
                    closed[*at] = true;
            } else if (fields.value(0) == ClosedFor) {
                for (const qsizetype at : byPending.value(field))
                    closed[at] = true;
            }
        }
        QList<PublishingJournal::Entry> open;
        for (qsizetype i = 0; i < opened.size(); ++i) {
            if (!closed.at(i))
                open.append(opened.at(i));
        }
        return open;
    }

    // What it holds.
    QByteArray all() const
    {
        // Lines are appended whatever the offset, so reading may move it.
        QFile file;
        if (!file.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
            return {};
        return file.readAll();
    }

    bool append(QByteArray lines)
    {
        // A line a power loss cut short ends where the next one starts.
        struct stat status {};
        char last = '\n';
        if (::fstat(m_fd, &status) == 0 && status.st_size > 0 && ::pread(m_fd, &last, 1, status.st_size - 1) == 1
            && last != '\n')
            lines.prepend('\n');
        const Fs::Outcome written =
            Fs::WriteThrough(m_fd, [&lines](QIODevice &output) { return output.write(lines) == lines.size(); });
        if (written)
            return true;
        m_reason = written.reason();
        return false;
    }

    bool sync()
    {
        if (::fdatasync(m_fd) == 0)
            return true;
        m_reason = journalError();
        return false;
    }

    void empty() const { (void)::ftruncate(m_fd, 0); }

    // Replaced by a journal of its open entries alone, written and put in its place durably;
    // left as it is when that fails.
    void compact(const QList<PublishingJournal::Entry> &open) const
    {
        std::ignore = Fs::writeAtomically(m_path, [&](QIODevice &output) {
            for (const PublishingJournal::Entry &entry : open) {
                if (output.write(openingLine(entry)) < 0)
                    return false;
            }
            return true;
        });
    }

private:
    QString m_path;
    int m_fd = -1;
    QString m_reason;
};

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
    Locked journal(m_path, true, true, m_wait);
    if (journal.isOpen() && journal.append(openingLine(entry)) && journal.sync())
        return {};
    return Fs::Outcome::failed(
        QStringLiteral("the journal of publications \"%1\" was not written: %2").arg(m_path, journal.reason()));
}

namespace {

QByteArray closingLines(const QStringList &tokens)
{
    QByteArray lines;
    for (const QString &token : tokens)
        lines += Closed + '\t' + encoded(token) + '\n';
    return lines;
}

// Appends the closing lines to the journal held; emptied once every entry is closed, and an entry
// left open for long does not let its closed neighbours pile up either.
void appendClosing(Locked &journal, const QByteArray &lines)
{
    if (!journal.append(lines))
        return;
    const QList<PublishingJournal::Entry> open = journal.entries();
    if (open.isEmpty())
        journal.empty();
    else if (journal.lines() > 4 * open.size() + 64)
        journal.compact(open);
}

} // namespace

void PublishingJournal::close(const QStringList &tokens) const
{
    const QByteArray lines = closingLines(tokens);
    if (lines.isEmpty())
        return;
    Locked journal(m_path, false, true, m_wait);
    if (journal.isOpen())
        appendClosing(journal, lines);
}

bool PublishingJournal::closeNamed(const QString &token, const std::function<void()> &name) const
{
    Locked journal(m_path, false, true, m_wait);
    if (!journal.isOpen())
        return false;
    const QList<Entry> open = journal.entries();
    if (std::none_of(open.cbegin(), open.cend(), [&](const Entry &entry) { return entry.token == token; }))
        return false;
    name();
    appendClosing(journal, closingLines({token}));
    return true;
}

QList<PublishingJournal::Entry> PublishingJournal::openEntries() const
{
    const Locked journal(m_path, false, false, m_wait);
    return journal.isOpen() ? journal.entries() : QList<Entry>();
}

} // namespace Halvane
