#include "platform/xml/SharedLoad.h"

#include "platform/fs/FileSystem.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <time.h>

namespace Xml {

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Identity &other) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

bool identify(const QByteArray &file, Identity &identity)
{
    struct stat status {};
    if (::stat(file.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    return true;
}

// A file's times have the clock's coarse steps: a write made in the same step as the one seen
// would leave its modification time as it was. A second is well beyond any step.
bool settled(const Identity &identity)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - identity.modified.tv_sec >= 2;
}

// A parse of the file and the revision it had then: handed out only while both still hold.
struct Entry {
    Identity identity;
    Document document;
    quint64 revision = document.revision();
};

QHash<QString, Entry> &keptOnThisThread()
{
    thread_local QHash<QString, Entry> kept;
    return kept;
}

} // namespace

void keepWritten(const QString &path, const Document &document)
{
    QHash<QString, Entry> &kept = keptOnThisThread();
    const QString file = Fs::nativePath(path);
    Identity written;
    const Node root = document.documentElement();
    if (!root || !identify(QFile::encodeName(file), written)) {
        kept.remove(file);
        return;
    }
    kept.insert(file, {written, document});
}

bool loadShared(Document &document, const QString &path)
{
    QHash<QString, Entry> &kept = keptOnThisThread();
    const QString file = Fs::nativePath(path);
    const QByteArray encoded = QFile::encodeName(file);
    Identity before;
    const bool identified = identify(encoded, before);
    const auto found = kept.constFind(file);
    if (identified && found != kept.constEnd() && found->identity == before
        && found->document.revision() == found->revision) {
        document = found->document;
        return true;
    }
    kept.remove(file);
    // A fresh document: the caller's may be shared with what is kept.
    Document loaded;
    const bool ok = loaded.load(file);
    Identity after;
    if (ok && identified && identify(encoded, after) && after == before && settled(after))
        kept.insert(file, {after, loaded});
    document = loaded;
    return ok;
}

} // namespace Xml
