/*
 * Parses only the start of a file. A hook on the end-element event wraps the guarded tree builder
 * and stops the parser once the root's child named lastChild closes. The input callback hands the
 * file over in pieces, so nothing after the stop is read. HeadState extends Refusal and is reached
 * from the parser context's _private. The outcome is either the partial tree or an error built
 * from the parser, the state and the captured messages.
 */
#include "platform/xml/Parser.h"

#include "platform/xml/Refusals.h"

#include <QFile>

namespace Xml::detail {

namespace {

struct HeadState : Refusal {
    // This holds the child name as a UTF-8 qualified name, compared against prefix:local.
    QByteArray lastChild;
    // The tree builder's own end-element handler, which endHeadElement calls first.
    endElementNsSAX2Func endTree = nullptr;
    // Set when the parse stopped at lastChild, which exempts the result from the trailing-content
    // check.
    bool reached = false;
};

HeadState &headOf(void *context)
{
    // _private stores a Refusal*, so it is cast back through Refusal before reaching HeadState,
    // matching the cast made when it was stored.
    return *static_cast<HeadState *>(static_cast<Refusal *>(static_cast<xmlParserCtxtPtr>(context)->_private));
}

QByteArray qualifiedName(const xmlChar *prefix, const xmlChar *localName)
{
    const QByteArray local(reinterpret_cast<const char *>(localName));
    // For example, the prefix "x" and the local name "Item" give "x:Item".
    return prefix ? reinterpret_cast<const char *>(prefix) + QByteArray(":") + local : local;
}

void endHeadElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *uri)
{
    HeadState &state = headOf(context);
    // The builder closes the element in the tree before any stop, so the stopped tree still
    // includes it.
    state.endTree(context, localName, prefix, uri);
    // The test requires the guard's depth count to equal 1, so only elements at that level stop
    // the parse and a deeper element of the same name does not.
    if (state.depth == 1 && qualifiedName(prefix, localName) == state.lastChild) {
        state.reached = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
}

// The parser asks for the file piece by piece as it goes, so a stop leaves the rest unread.
int readPiece(void *file, char *buffer, int length)
{
    // A QFile read error gives -1, which tells libxml2 the read failed. The device's error is
    // checked again after the parse.
    return int(static_cast<QFile *>(file)->read(buffer, length));
}

int keepOpen(void *)
{
    // The close callback does nothing because the caller owns the QFile and closes it.
    return 0;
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
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        outcome.error.errorCode = ErrorUnknown;
        outcome.error.reason = QStringLiteral("Out of memory.");
        return outcome;
    }
    // This stores the Refusal base pointer that headOf and the guard expect.
    ctxt->_private = static_cast<Refusal *>(&state);
    // Installing the guard first matters: the end handler saved next is then the guarded one, and
    // endHeadElement wraps it.
    guardTreeBuilder(*ctxt->sax);
    state.endTree = ctxt->sax->endElementNs;
    ctxt->sax->endElementNs = endHeadElement;
    // The pulling parser, as parseSafely() uses: libxml2's pushing one treats some text
    // differently (carriage returns in CDATA).
    const QByteArray urlBytes = url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, readPiece, keepOpen, &input, url.isEmpty() ? nullptr : urlBytes.constData(),
                                  nullptr, ParseOptions);
    // A tree built without a refusal during parsing is checked once more as a whole.
    if (doc && state.reason.isEmpty())
        state.reason = refusalOf(doc);
    // A read error takes precedence over whatever the parser produced.
    if (input.error() != QFileDevice::NoError) {
        xmlFreeDoc(doc);
        outcome.error.errorCode = ErrorFileUnreadable;
        outcome.error.reason = QStringLiteral("The file \"%1\" cannot be read: %2").arg(url, input.errorString());
    } else if (doc && state.reason.isEmpty() && !capture.failed() && !state.reached && trailsRoot(ctxt)) {
        xmlFreeDoc(doc);
        refuseTrailing(outcome.error, ctxt);
    } else if (doc && state.reason.isEmpty() && !capture.failed()) {
        // _private on document nodes links them to handles, so a fresh tree is handed out with
        // none.
        doc->_private = nullptr;
        markUtf8(doc);
        outcome.doc = doc;
    } else {
        xmlFreeDoc(doc);
        describeFailure(outcome.error, ctxt, state, capture);
    }
    // The context is freed on every path once it exists, including after a failure.
    xmlFreeParserCtxt(ctxt);
    return outcome;
}

} // namespace Xml::detail
