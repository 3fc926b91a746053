#include "platform/xml/Support.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/xml/Parser.h"
#include "platform/xml/Tree.h"

#include <libxml/xmlsave.h>

namespace Xml::detail {

void raiseInvalid(const QString &description)
{
    throw Com::ComError(Com::ErrInvalidCall, description, QStringLiteral("Xml"));
}

void raiseWrite(qint32 number, const QString &file, const QString &why, const QString &source)
{
    throw Com::ComError(number, QStringLiteral("Cannot write \"%1\": %2").arg(file, why), source);
}

void raiseWrite(const Fs::Outcome &result, const QString &file, const QString &source)
{
    raiseWrite(result.readOnly() ? Com::ErrPermissionDenied : Com::ErrPathFileAccess, file, result.reason(), source);
}

namespace {

struct Sink {
    const std::function<bool(const char *, int)> &write;
    bool ok = true;
};

int writeChunk(void *context, const char *buffer, int length)
{
    auto *sink = static_cast<Sink *>(context);
    sink->ok = sink->ok && sink->write(buffer, length);
    return sink->ok ? length : -1;
}

} // namespace

bool loadableText(const QByteArray &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char byte = bytes[i];
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        if (byte == 0xED && i + 1 < size && bytes[i + 1] >= 0xA0)
            return false;
        if (byte == 0xEF && i + 2 < size && bytes[i + 1] == 0xBF && bytes[i + 2] >= 0xBE)
            return false;
    }
    return true;
}

bool serialise(xmlNodePtr node, const std::function<bool(const char *, int)> &write)
{
    ErrorCapture capture;
    Sink sink{write};
    // A branch that relies on declarations above it is written from a copy that carries them.
    xmlNodePtr copy = nullptr;
    if (node->parent && node->parent->type == XML_ELEMENT_NODE && usesOuterNamespaces(node)) {
        copy = xmlDocCopyNode(node, node->doc, 1);
        node = copy;
    }
    xmlSaveCtxtPtr save = xmlSaveToIO(writeChunk, nullptr, &sink, "UTF-8", XML_SAVE_NO_DECL);
    if (node->type == XML_DOCUMENT_NODE)
        xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node));
    else
        xmlSaveTree(save, node);
    xmlSaveClose(save);
    if (copy)
        xmlFreeNode(copy);
    return sink.ok;
}

} // namespace Xml::detail
