#include "designer/server/PublishingJournal.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/StagedFile.h"

#include <QByteArray>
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
#include <unistd.h>

namespace Halvane {

namespace {

// "+ pending source token" opens an entry, "- token" closes it, "= pending" closes a pending
// file's entries.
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

// The journal, opened (made when `create`) and locked (shared or not) for as long as it lives.
class Locked {
public:
    Locked(const QString &path, bool create, bool exclusive)
    {
        const QByteArray name = QFile::encodeName(path);
        m_fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0 && errno == ENOENT && create) {
            const QString folder = QFileInfo(path).absolutePath();
            const bool madeFolder = !QDir(folder).exists();
            if (madeFolder && !QDir().mkpath(folder)) {
                m_reason = QStringLiteral("the folder \"%1\" could not be made.").arg(folder);
                return;
            }
            m_fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            // A new journal's entry, and its folder's, are on disk before a line in it counts.
            if (m_fd >= 0) {
                m_reason = Fs::SyncFolder(folder);
                if (m_reason.isEmpty() && madeFolder)
                    m_reason = Fs::SyncFolder(QFileInfo(folder).absolutePath());
            }
        }
        if (m_fd < 0) {
            if (errno != ENOENT || create)
                m_reason = journalError();
            return;
        }
        int locked;
        do
            locked = ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            m_reason = journalError();
    }
    ~Locked()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

    bool isOpen() const { return m_fd >= 0 && m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }

    // The open entries by pending file, and their order.
    QList<PublishingJournal::Entry> entries() const
    {
        QByteArray all;
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            return {};
        all.resize(qsizetype(status.st_size));
        qsizetype at = 0;
        while (at < all.size()) {
            const ssize_t got = ::pread(m_fd, all.data() + at, size_t(all.size() - at), off_t(at));
            if (got <= 0 && !(got < 0 && errno == EINTR))
                break;
            at += qMax<ssize_t>(got, 0);
        }
        all.truncate(at);
        QList<PublishingJournal::Entry> open;
        // A line cut short by a stop is not one.
        for (const QByteArray &line : all.split('\n').mid(0, all.count('\n'))) {
            const QList<QByteArray> fields = line.split('\t');
            const QString field = decoded(fields.value(1));
            if (fields.value(0) == Opened && fields.size() == 4)
                open.append({field, decoded(fields.at(2)), decoded(fields.at(3))});
            else if (fields.value(0) == Closed)
                open.removeIf([&](const PublishingJournal::Entry &entry) { return entry.token == field; });
            else if (fields.value(0) == ClosedFor)
                open.removeIf([&](const PublishingJournal::Entry &entry) { return entry.pending == field; });
        }
        return open;
    }

    bool append(const QByteArray &lines)
    {
        qsizetype at = 0;
        while (at < lines.size()) {
            const ssize_t put = ::write(m_fd, lines.constData() + at, size_t(lines.size() - at));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                m_reason = put < 0 ? journalError() : QStringLiteral("nothing was written.");
                return false;
            }
            at += put;
        }
        return true;
    }

    bool sync()
    {
        if (::fdatasync(m_fd) == 0)
            return true;
        m_reason = journalError();
        return false;
    }

    void empty() const { (void)::ftruncate(m_fd, 0); }

private:
    int m_fd = -1;
    QString m_reason;
};

} // namespace

PublishingJournal::PublishingJournal(const QString &server)
    : m_path(QDir(Fs::GetSpecialFolder(Fs::WindowsFolder))
                 .filePath(QStringLiteral("Publishing/%1.journal").arg(Fs::NameHash(server))))
{
}

Fs::WriteResult PublishingJournal::open(const Entry &entry) const
{
    Locked journal(m_path, true, true);
    if (journal.isOpen()
        && journal.append(Opened + '\t' + encoded(entry.pending) + '\t' + encoded(entry.source) + '\t'
                          + encoded(entry.token) + '\n')
        && journal.sync())
        return {};
    return {Fs::WriteResult::Io,
            QStringLiteral("the journal of publications \"%1\" was not written: %2").arg(m_path, journal.reason())};
}

void PublishingJournal::close(const QStringList &tokens) const
{
    QByteArray lines;
    for (const QString &token : tokens)
        lines += Closed + '\t' + encoded(token) + '\n';
    append(lines);
}

void PublishingJournal::closeFor(const QString &pending) const
{
    append(ClosedFor + '\t' + encoded(pending) + '\n');
}

void PublishingJournal::append(const QByteArray &lines) const
{
    if (lines.isEmpty())
        return;
    Locked journal(m_path, false, true);
    if (journal.isOpen() && journal.append(lines) && journal.entries().isEmpty())
        journal.empty();
}

QList<PublishingJournal::Entry> PublishingJournal::openEntries() const
{
    const Locked journal(m_path, false, false);
    return journal.isOpen() ? journal.entries() : QList<Entry>();
}

bool PublishingJournal::isOpen(const QString &pending) const
{
    const QList<Entry> open = openEntries();
    return std::any_of(open.cbegin(), open.cend(), [&](const Entry &entry) { return entry.pending == pending; });
}

} // namespace Halvane
