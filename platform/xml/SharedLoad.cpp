#include "platform/xml/SharedLoad.h"

#include "platform/fs/FileStamp.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <optional>

namespace Xml {

namespace {

// A parse of the file and the revision it had then: handed out only while both still hold. A
// document this thread wrote comes with the bytes written: until the file's stamp is settled, a
// change within the clock's step could leave it as it was, so the file must still hold them.
struct Entry {
    Fs::FileStamp stamp;
    Document document;
    quint64 revision = document.revision();
    std::optional<QByteArray> written = std::nullopt;
};

QHash<QString, Entry> &keptOnThisThread()
{
    thread_local QHash<QString, Entry> kept;
    return kept;
}

// Whether `entry` is still the parse of the file, whose stamp is `current`.
bool stillHolds(Entry &entry, const Fs::FileStamp &current, const QString &file, const QByteArray &encoded)
{
    if (entry.stamp != current || entry.document.revision() != entry.revision)
        return false;
    if (!entry.written)
        return true;
    if (!Fs::fileHolds(file, *entry.written))
        return false;
    // Settled, the stamp alone tells a later change.
    if (current.stillSettled(encoded))
        entry.written.reset();
    return true;
}

} // namespace

void keepWritten(const QString &path, const Document &document, const QByteArray &written)
{
    QHash<QString, Entry> &kept = keptOnThisThread();
    const QString file = Fs::nativePath(path);
    const std::optional<Fs::FileStamp> stamp = Fs::FileStamp::of(QFile::encodeName(file));
    if (!document.documentElement() || !stamp) {
        kept.remove(file);
        return;
    }
    kept.insert(file, Entry{.stamp = *stamp, .document = document, .written = written});
}

bool loadShared(Document &document, const QString &path)
{
    QHash<QString, Entry> &kept = keptOnThisThread();
    const QString file = Fs::nativePath(path);
    const QByteArray encoded = QFile::encodeName(file);
    const std::optional<Fs::FileStamp> before = Fs::FileStamp::of(encoded);
    const auto found = kept.find(file);
    if (before && found != kept.end() && stillHolds(*found, *before, file, encoded)) {
        document = found->document;
        return true;
    }
    kept.remove(file);
    // A fresh document: the caller's may be shared with what is kept.
    Document loaded;
    const bool ok = loaded.load(file);
    if (ok && before && before->stillSettled(encoded))
        kept.insert(file, Entry{.stamp = *before, .document = loaded});
    document = loaded;
    return ok;
}

} // namespace Xml
