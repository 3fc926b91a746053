#include "platform/xml/Parser.h"

#include "platform/xml/Refusals.h"

#include <QFile>

namespace Xml::detail {

namespace {

// Pieces of a file handed to the parser; reading stops within a piece of where parsing does.
constexpr qint64 Piece = 64 * 1024;

struct HeadState : Refusal {
    QByteArray lastChild;
    endElementNsSAX2Func endTree = nullptr;
    bool reached = false;
};

HeadState &headOf(void *context)
{
    return *static_cast<HeadState *>(static_cast<Refusal *>(static_cast<xmlParserCtxtPtr>(context)->_private));
}

QByteArray qualifiedName(const xmlChar *prefix, const xmlChar *localName)
{
    const QByteArray local(reinterpret_cast<const char *>(localName));
    return prefix ? reinterpret_cast<const char *>(prefix) + QByteArray(":") + local : local;
}

void endElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    HeadState &state = headOf(context);
    state.endTree(context, localName, prefix, uri);
    if (state.depth == 1 && qualifiedName(prefix, localName) == state.lastChild) {
        state.reached = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
}

} // namespace

ParseOutcome parseHead(QFile &input, const QString &url, const QString &lastChild)
{
    ensureInitialised();
    ParseOutcome outcome;
    outcome.error.url = url;
    ErrorCapture capture;
    HeadState state;
    state.url = url;
    state.lastChild = lastChild.toUtf8();
    // The first bytes tell the encoding, as libxml2 expects of a push parser's first piece.
    const QByteArray start = input.read(4);
    const QByteArray urlBytes = url.toUtf8();
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(nullptr, nullptr, start.constData(), int(start.size()),
                                                    url.isEmpty() ? nullptr : urlBytes.constData());
    if (!ctxt) {
        outcome.error.errorCode = ErrorUnknown;
        outcome.error.reason = QStringLiteral("Out of memory.");
        return outcome;
    }
    xmlCtxtUseOptions(ctxt, ParseOptions);
    ctxt->_private = static_cast<Refusal *>(&state);
    guardTreeBuilder(*ctxt->sax);
    state.endTree = ctxt->sax->endElementNs;
    ctxt->sax->endElementNs = endElement;

    bool unreadable = false;
    const auto stopped = [&] {
        return state.reached || !state.reason.isEmpty() || capture.failed() || ctxt->instate == XML_PARSER_EOF;
    };
    while (!stopped()) {
        const QByteArray piece = input.read(Piece);
        if (piece.isEmpty()) {
            unreadable = input.error() != QFileDevice::NoError;
            if (!unreadable)
                xmlParseChunk(ctxt, nullptr, 0, 1);
            break;
        }
        xmlParseChunk(ctxt, piece.constData(), int(piece.size()), 0);
    }

    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    if (doc && state.reason.isEmpty())
        state.reason = refusalOf(doc);
    if (unreadable) {
        xmlFreeDoc(doc);
        outcome.error.errorCode = ErrorFileUnreadable;
        outcome.error.reason = QStringLiteral("The file \"%1\" cannot be read: %2").arg(url, input.errorString());
    } else if (doc && state.reason.isEmpty() && !capture.failed() && (state.reached || ctxt->wellFormed)) {
        doc->_private = nullptr;
        markUtf8(doc);
        outcome.doc = doc;
    } else {
        xmlFreeDoc(doc);
        describeFailure(outcome.error, ctxt, state, capture);
    }
    xmlFreeParserCtxt(ctxt);
    return outcome;
}

} // namespace Xml::detail
