#include "platform/xml/VerifiedSave.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileSystem.h"
#include "platform/xml/NodeRef.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"

#include <limits>

namespace Xml {

namespace {

[[noreturn]] void raiseNotLoadable(const ParseError &error, const QString &file, const QString &source)
{
    throw Com::ComError(error.errorCode,
                        QStringLiteral("DOM : %1 (\"%2\" was not written)").arg(error.reason, file), source);
}

// Writes what `write` hands to its sink while the check reads the same bytes; the file is kept
// only when they would load.
using Put = std::function<Fs::WriteResult(const std::function<bool(QIODevice &)> &)>;

void writeChecked(const QString &file, const QString &source,
                  const std::function<bool(const std::function<bool(const char *, int)> &)> &write, const Put &put)
{
    detail::LoadCheck check(file);
    bool written = false;
    ParseError notLoadable;
    const Fs::WriteResult result = put([&](QIODevice &output) {
        written = write([&](const char *data, int length) {
            check.feed(data, length);
            return output.write(data, length) == length;
        });
        notLoadable = check.finish();
        return written && notLoadable.errorCode == 0;
    });
    if (written && notLoadable.errorCode != 0)
        raiseNotLoadable(notLoadable, file, source);
    if (!result)
        detail::raiseWrite(result, file, source);
}

Put atomically(const QString &file)
{
    return [file](const std::function<bool(QIODevice &)> &write) { return Fs::writeAtomically(file, write); };
}

void writeNode(const Node &node, const QString &file, const QString &source, const Put &put)
{
    const detail::NodeRef &ref = detail::NodeRef::of(node);
    const xmlNodePtr top = ref.node;
    if (top->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(top)))
        detail::raiseWrite(Com::ErrInvalidCall, file, QStringLiteral("the document has no root element."), source);
    // A document parsed whole and changed since only in texts that keep it loadable needs no
    // second parse: the check would read what was just parsed.
    if (top->type == XML_DOCUMENT_NODE && ref.owner->knownLoadable()) {
        const Fs::WriteResult result = put([top](QIODevice &output) {
            return detail::serialise(top, [&output](const char *data, int length) {
                return output.write(data, length) == length;
            });
        });
        if (!result)
            detail::raiseWrite(result, file, source);
        return;
    }
    writeChecked(
        file, source,
        [top](const std::function<bool(const char *, int)> &sink) { return detail::serialise(top, sink); }, put);
}

} // namespace

void saveVerified(const Node &node, const QString &path, const QString &source)
{
    const QString file = Fs::nativePath(path);
    writeNode(node, file, source, atomically(file));
}

QString saveVerifiedPending(const Node &node, const QString &path, const QString &source, const QString &reserved)
{
    const QString file = Fs::nativePath(path);
    QString pending = reserved;
    writeNode(node, file, source, [&](const std::function<bool(QIODevice &)> &write) {
        return reserved.isEmpty() ? Fs::writePending(file, write, pending) : Fs::writeReserved(reserved, file, write);
    });
    return pending;
}

void saveVerified(const QString &text, const QString &path, const QString &source)
{
    const QByteArray bytes = text.toUtf8();
    const QString file = Fs::nativePath(path);
    writeChecked(
        file, source,
        [&bytes](const std::function<bool(const char *, int)> &sink) {
            constexpr qsizetype piece = std::numeric_limits<int>::max();
            for (qsizetype at = 0; at < bytes.size(); at += piece) {
                if (!sink(bytes.constData() + at, int(std::min(piece, bytes.size() - at))))
                    return false;
            }
            return true;
        },
        atomically(file));
}

} // namespace Xml
