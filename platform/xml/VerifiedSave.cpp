#include "platform/xml/VerifiedSave.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/FileContent.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PendingFile.h"
#include "platform/xml/NodeRef.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Support.h"

#include <QFile>

#include <limits>
#include <tuple>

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
using Produce = std::function<bool(const std::function<bool(const char *, int)> &)>;

Fs::WriteResult writeChecked(const QString &file, const QString &source, const Produce &write, const Put &put)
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
    return result;
}

// Over whatever is there, its last writer winning, unless `expected` says more.
Put atomically(const QString &file, const Fs::Expected &expected = Fs::Expected::lastWriterWins())
{
    return [file, expected](const std::function<bool(QIODevice &)> &write) {
        return Fs::writeAtomically(file, write, expected);
    };
}

// Raises the failure of a write that must have worked.
void written(const Fs::WriteResult &result, const QString &file, const QString &source)
{
    if (!result)
        detail::raiseWrite(result, file, source);
}

// Writes what `produce` gives of `node`, checked by a second parse unless the node is a document
// known to load. A text that would not load is raised; what the write gave is returned.
Fs::WriteResult writeProduced(const Node &node, const QString &file, const QString &source, const Produce &produce,
                              const Put &put)
{
    const detail::NodeRef &ref = detail::NodeRef::of(node);
    const xmlNodePtr top = ref.node;
    // A document parsed whole and changed since only in texts that keep it loadable needs no
    // second parse: the check would read what was just parsed.
    if (top->type == XML_DOCUMENT_NODE && ref.owner->knownLoadable())
        return put([&produce](QIODevice &output) {
            return produce([&output](const char *data, int length) { return output.write(data, length) == length; });
        });
    return writeChecked(file, source, produce, put);
}

xmlNodePtr rootedTop(const Node &node, const QString &file, const QString &source)
{
    const xmlNodePtr top = detail::NodeRef::of(node).node;
    if (top->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(top)))
        detail::raiseWrite(Com::ErrInvalidCall, file, QStringLiteral("the document has no root element."), source);
    return top;
}

Fs::WriteResult writeNode(const Node &node, const QString &file, const QString &source, const Put &put)
{
    const xmlNodePtr top = rootedTop(node, file, source);
    return writeProduced(
        node, file, source,
        [top](const std::function<bool(const char *, int)> &sink) { return detail::serialise(top, sink); }, put);
}

// Hands `bytes` to a sink in pieces an int can count.
Produce producing(const QByteArray &bytes)
{
    return [&bytes](const std::function<bool(const char *, int)> &sink) {
        constexpr qsizetype piece = std::numeric_limits<int>::max();
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            if (!sink(bytes.constData() + at, int(std::min(piece, bytes.size() - at))))
                return false;
        }
        return true;
    };
}

} // namespace

Fs::WriteResult saveVerified(const Node &node, const QString &path, const QString &source,
                             const Fs::Expected &expected)
{
    const QString file = Fs::nativePath(path);
    const Fs::WriteResult result = writeNode(node, file, source, atomically(file, expected));
    if (expected.takesWhatever())
        written(result, file, source);
    return result;
}

void raiseUnsaved(const Fs::Outcome &result, const QString &path, const QString &source)
{
    detail::raiseWrite(result, Fs::nativePath(path), source);
}

void saveVerifiedPending(const Node &node, Fs::PendingFile &pending, const QString &source)
{
    written(writeNode(node, pending.target(), source,
                      [&pending](const std::function<bool(QIODevice &)> &write) { return pending.write(write); }),
            pending.target(), source);
}

bool saveVerifiedIfChanged(const Node &node, const QString &path, const QString &source, QByteArray *text)
{
    const QString file = Fs::nativePath(path);
    QByteArray bytes;
    detail::serialise(rootedTop(node, file, source), [&bytes](const char *data, int length) {
        bytes.append(data, length);
        return true;
    });
    if (text)
        *text = bytes;
    if (Fs::fileHolds(file, bytes))
        return false;
    written(writeProduced(node, file, source, producing(bytes), atomically(file)), file, source);
    return true;
}

void saveVerified(const QString &text, const QString &path, const QString &source)
{
    const QByteArray bytes = text.toUtf8();
    const QString file = Fs::nativePath(path);
    written(writeChecked(file, source, producing(bytes), atomically(file)), file, source);
}

} // namespace Xml
