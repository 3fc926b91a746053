#include "platform/xml/SharedLoad.h"

#include "platform/fs/FileStamp.h"
#include "platform/fs/FileSystem.h"

#include <QFile>
#include <QHash>

namespace Xml {

namespace {

// A parse of the file and the revision it had then: handed out only while both still hold.
struct Entry {
    Fs::FileStamp stamp;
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
    const std::optional<Fs::FileStamp> written = Fs::FileStamp::of(QFile::encodeName(file));
    if (!document.documentElement() || !written) {
        kept.remove(file);
        return;
    }
    kept.insert(file, {*written, document});
}

bool loadShared(Document &document, const QString &path)
{
    QHash<QString, Entry> &kept = keptOnThisThread();
    const QString file = Fs::nativePath(path);
    const QByteArray encoded = QFile::encodeName(file);
    const std::optional<Fs::FileStamp> before = Fs::FileStamp::of(encoded);
    const auto found = kept.constFind(file);
    if (before && found != kept.constEnd() && found->stamp == *before
        && found->document.revision() == found->revision) {
        document = found->document;
        return true;
    }
    kept.remove(file);
    // A fresh document: the caller's may be shared with what is kept.
    Document loaded;
    const bool ok = loaded.load(file);
    if (ok && before && before->stillSettled(encoded))
        kept.insert(file, {*before, loaded});
    document = loaded;
    return ok;
}

} // namespace Xml
