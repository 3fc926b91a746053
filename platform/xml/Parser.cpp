/*
 * Parses XML bytes into a libxml2 document, and checks a document fed in pieces without building
 * it. parseSafely keeps the document only when nothing was refused, no error was captured and
 * nothing trails the root; otherwise it frees it and fills a ParseError. ErrorCapture points
 * libxml2's error handlers at itself for its lifetime, nesting through a thread-local pointer.
 * LoadCheck buffers fed bytes for a push parser whose handler builds nothing, and reports the
 * first problem from finish.
 */
#include "platform/xml/Parser.h"

#include "platform/xml/Refusals.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Xml::detail {

namespace {

// The innermost live ErrorCapture on this thread; each capture keeps the one it replaced and
// restores it on destruction, so captures must end in reverse order of creation.
thread_local ErrorCapture *currentCapture = nullptr;

// Nothing outside the text handed to the parser is ever read.
xmlParserInputPtr denyExternalEntity(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

QString formatted(const char *format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    return QString::fromUtf8(text);
}

} // namespace

void onXsltMessage(void *, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = formatted(format, args);
    va_end(args);
    ErrorCapture::appendToCurrent(text);
}

void markUtf8(xmlDocPtr doc)
{
    // The tree is UTF-8 whatever the source was; with no encoding noted the serialiser would
    // write characters of attribute values as references.
    xmlFree(const_cast<xmlChar *>(doc->encoding));
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

void ensureInitialised()
{
    static std::once_flag once;
    // Runs once per process whichever thread comes first, so the loader that denies external
    // entities is in place before any parse.
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(denyExternalEntity);
    });
}

ParseError tooLarge(qint64 size, const QString &url)
{
    ParseError error;
    error.url = url;
    error.errorCode = ErrorTooLarge;
    const QString what = url.isEmpty() ? QStringLiteral("The document")
                                       : QStringLiteral("The file \"%1\"").arg(url);
    error.reason = QStringLiteral("%1 is %2 bytes long; at most %3 bytes can be parsed.")
                       .arg(what)
                       .arg(size)
                       .arg(MaxInputBytes);
    return error;
}

bool trailsRoot(xmlParserCtxtPtr ctxt)
{
    // The parser has skipped the white space, comments and processing instructions after the
    // root; it stops at a NUL byte as if the input ended there.
    const xmlParserInputPtr input = ctxt->input;
    // True when the parser stopped short of the end of the buffer, meaning something it could not
    // skip follows the root.
    return input && input->cur && input->cur < input->end;
}

void refuseTrailing(ParseError &error, xmlParserCtxtPtr ctxt)
{
    error.errorCode = XML_ERR_DOCUMENT_END;
    error.reason = QStringLiteral("Extra content at the end of the document: something other than white space, "
                                  "comments and processing instructions follows the root element (NUL bytes or "
                                  "the tail of an older content, as a save cut short leaves them); the file is "
                                  "damaged.");
    error.line = xmlSAX2GetLineNumber(ctxt);
    error.linepos = xmlSAX2GetColumnNumber(ctxt);
}

void describeFailure(ParseError &error, xmlParserCtxtPtr ctxt, const Refusal &refusal, const ErrorCapture &capture)
{
    // The first match picks the reason: a refusal, then a root that ended well (so the failure
    // lies after it and counts as trailing content), then the first captured error, and last the
    // context's own error number.
    if (!refusal.reason.isEmpty()) {
        error.errorCode = ErrorRefused;
        error.reason = refusal.reason;
        error.line = xmlSAX2GetLineNumber(ctxt);
        error.linepos = xmlSAX2GetColumnNumber(ctxt);
    } else if (refusal.rootEndedWell) {
        refuseTrailing(error, ctxt);
    } else if (capture.failed()) {
        error.errorCode = capture.code();
        error.reason = capture.message();
        error.line = capture.line();
        error.linepos = capture.column();
    } else {
        error.errorCode = ctxt->errNo ? ctxt->errNo : ErrorUnknown;
        error.reason = QStringLiteral("The document could not be parsed.");
    }
}

ParseOutcome parseSafely(const QByteArray &bytes, const QString &url, const char *encoding)
{
    ensureInitialised();
    ParseOutcome outcome;
    // Checked before any parser context is made, so oversized input costs nothing more than this
    // comparison.
    if (bytes.size() > MaxInputBytes) {
        outcome.error = tooLarge(bytes.size(), url);
        return outcome;
    }
    outcome.error.url = url;
    ErrorCapture capture;
    Refusal refusal;
    refusal.url = url;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        outcome.error.errorCode = ErrorUnknown;
        outcome.error.reason = QStringLiteral("Out of memory.");
        return outcome;
    }
    // The guarded tree builder finds the Refusal through the context's _private; the local
    // outlives the parse, which ends before this function returns.
    ctxt->_private = &refusal;
    guardTreeBuilder(*ctxt->sax);
    const QByteArray urlBytes = url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()),
                                      url.isEmpty() ? nullptr : urlBytes.constData(), encoding,
                                      ParseOptions);
    // The finished tree is checked only when the handlers refused nothing, so the first refusal
    // met stays the one reported.
    if (doc && refusal.reason.isEmpty())
        refusal.reason = refusalOf(doc);
    // libxml2 hands back a document after some errors (a text cut at a limit, say): any error
    // fails the load, so that no partial document is ever taken for the whole.
    const bool parsed = doc && refusal.reason.isEmpty() && !capture.failed();
    if (parsed && !trailsRoot(ctxt)) {
        // NodeRef::wrap reads any non-null _private as a NodeRef, so the document node must start
        // with it cleared before wrapDocument is called.
        doc->_private = nullptr;
        markUtf8(doc);
        outcome.doc = doc;
    } else {
        xmlFreeDoc(doc);
        if (parsed)
            refuseTrailing(outcome.error, ctxt);
        else
            describeFailure(outcome.error, ctxt, refusal, capture);
    }
    xmlFreeParserCtxt(ctxt);
    return outcome;
}

ErrorCapture::ErrorCapture()
    : m_oldStructured(xmlStructuredError), m_oldStructuredContext(xmlStructuredErrorContext),
      m_oldGeneric(xmlGenericError), m_oldGenericContext(xmlGenericErrorContext),
      m_previous(currentCapture)
{
    // Both global handlers report to this capture until it is destroyed; the old handlers and
    // their contexts are kept for the destructor to put back.
    xmlSetStructuredErrorFunc(this, onStructured);
    xmlSetGenericErrorFunc(this, onGeneric);
    currentCapture = this;
}

ErrorCapture::~ErrorCapture()
{
    currentCapture = m_previous;
    xmlSetStructuredErrorFunc(m_oldStructuredContext, m_oldStructured);
    xmlSetGenericErrorFunc(m_oldGenericContext, m_oldGeneric);
}

void ErrorCapture::appendToCurrent(const QString &text)
{
    if (currentCapture)
        currentCapture->m_log += text;
}

void ErrorCapture::onStructured(void *self, xmlErrorPtr error)
{
    auto *capture = static_cast<ErrorCapture *>(self);
    const QString message = QString::fromUtf8(error->message).trimmed();
    capture->m_log += message + QLatin1Char('\n');
    // Every message goes to the log, but only the first of level error or worse sets code, message
    // and position; a code of 0 becomes ErrorUnknown, so a set m_code is never 0.
    if (error->level < XML_ERR_ERROR || capture->m_code != 0)
        return;
    capture->m_code = error->code ? error->code : ErrorUnknown;
    capture->m_message = message.isEmpty() ? QStringLiteral("Unknown error.") : message;
    capture->m_line = error->line;
    capture->m_column = error->int2;
}

void ErrorCapture::onGeneric(void *self, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    static_cast<ErrorCapture *>(self)->m_log += formatted(format, args);
    va_end(args);
}

} // namespace Xml::detail

namespace Xml::detail {

namespace {

// What a check has met so far; the parser context's `_private`, so that the refusals above stop
// it as they stop a load.
struct CheckState : Refusal {
    ParseError error;
};

CheckState &stateOf(void *context)
{
    // Valid because _private holds a State converted to Refusal, and State derives from
    // CheckState; converting back through Refusal undoes exactly that conversion.
    return *static_cast<CheckState *>(static_cast<Refusal *>(static_cast<xmlParserCtxtPtr>(context)->_private));
}

void noteError(void *context, xmlErrorPtr error)
{
    ParseError &first = stateOf(context).error;
    if (error->level < XML_ERR_ERROR || first.errorCode != 0)
        return;
    const QString message = QString::fromUtf8(error->message).trimmed();
    first.errorCode = error->code ? error->code : ErrorUnknown;
    first.reason = message.isEmpty() ? QStringLiteral("Unknown error.") : message;
    first.line = error->line;
    first.linepos = error->int2;
}

// Builds nothing; refuses, as a load does, a namespace name that would not be written back and
// nesting beyond the bound.
void checkElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *, int count,
                  const xmlChar **namespaces, int, int, const xmlChar **)
{
    if (enterElement(context))
        return;
    for (int i = 0; i < count; ++i) {
        // namespaces holds prefix and URI pairs, so the URI of declaration i sits at index 2*i+1.
        if (unwritableNamespace(namespaces[2 * i + 1]))
            stop(context, namespaceRefusal());
    }
}

void leave(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    leaveElement(context);
}

xmlSAXHandler checkingHandler()
{
    xmlSAXHandler handler;
    // Starts from libxml2's SAX2 defaults, then drops every content callback, so only element
    // entry and exit, entity declarations, the doctype and errors are handled.
    xmlSAXVersion(&handler, 2);
    handler.startElementNs = checkElement;
    handler.endElementNs = leave;
    handler.characters = nullptr;
    handler.ignorableWhitespace = nullptr;
    handler.cdataBlock = nullptr;
    handler.comment = nullptr;
    handler.processingInstruction = nullptr;
    handler.reference = nullptr;
    handler.entityDecl = refuseEntity;
    handler.internalSubset = checkDoctype;
    handler.serror = noteError;
    return handler;
}

} // namespace

struct LoadCheck::State : CheckState {
    xmlSAXHandler handler = checkingHandler();
    xmlParserCtxtPtr ctxt = nullptr;
    // Counts every byte fed, including those dropped after a stop or past the bound, so finish can
    // report the full size.
    qint64 fed = 0;
    // Fed, not yet handed to the parser.
    QByteArray pending;

    void handOn(int terminate)
    {
        if (!ctxt->disableSAX)
            xmlParseChunk(ctxt, pending.constData(), int(pending.size()), terminate);
        pending.resize(0);
    }
};

LoadCheck::LoadCheck(const QString &url) : m_state(std::make_unique<State>())
{
    ensureInitialised();
    m_state->error.url = url;
    m_state->url = url;
    const QByteArray urlBytes = url.toUtf8();
    m_state->ctxt = xmlCreatePushParserCtxt(&m_state->handler, nullptr, nullptr, 0,
                                            url.isEmpty() ? nullptr : urlBytes.constData());
    if (m_state->ctxt) {
        xmlCtxtUseOptions(m_state->ctxt, ParseOptions);
        // Stored as a Refusal pointer, the type the refusal helpers read; stateOf converts it
        // back.
        m_state->ctxt->_private = static_cast<Refusal *>(m_state.get());
    }
}

LoadCheck::~LoadCheck()
{
    if (m_state->ctxt) {
        // Frees any document the default start-of-document handler left in myDoc along with the
        // context.
        xmlFreeDoc(m_state->ctxt->myDoc);
        xmlFreeParserCtxt(m_state->ctxt);
    }
}

void LoadCheck::feed(const char *data, int length)
{
    State &state = *m_state;
    state.fed += length;
    // Past the bound, bytes are counted but not kept, so memory stays bounded while finish still
    // reports the whole size.
    if (!state.ctxt || state.ctxt->disableSAX || state.fed > MaxInputBytes)
        return;
    state.pending.append(data, length);
    // On every piece it is handed, the parser reads again all it holds of an unfinished CDATA
    // section: pieces at least as long as all it has had before keep that reading linear.
    constexpr qsizetype FirstPiece = qsizetype(1) << 20;
    // Handoffs wait until pending reaches max(FirstPiece, bytes already handed). With FirstPiece
    // at 1 MiB: the first handoff comes at 1 MiB, the next when 1 MiB more is pending (2 MiB in
    // all), then 2 MiB more (4 MiB), so handoffs double.
    if (state.pending.size() >= std::max(FirstPiece, state.fed - state.pending.size()))
        state.handOn(0);
}

ParseError LoadCheck::finish()
{
    State &state = *m_state;
    ParseError &error = state.error;
    if (!state.ctxt) {
        error.errorCode = ErrorUnknown;
        error.reason = QStringLiteral("Out of memory.");
        return error;
    }
    if (state.fed > MaxInputBytes)
        return tooLarge(state.fed, error.url);
    state.handOn(1);
    if (!state.reason.isEmpty()) {
        error.errorCode = ErrorRefused;
        error.reason = state.reason;
        error.line = xmlSAX2GetLineNumber(state.ctxt);
        error.linepos = xmlSAX2GetColumnNumber(state.ctxt);
    } else if ((error.errorCode != 0 || !state.ctxt->wellFormed) && state.rootEndedWell) {
        refuseTrailing(error, state.ctxt);
    } else if (error.errorCode == 0 && !state.ctxt->wellFormed) {
        error.errorCode = state.ctxt->errNo ? state.ctxt->errNo : ErrorUnknown;
        error.reason = QStringLiteral("The document could not be parsed.");
    }
    return error;
}

} // namespace Xml::detail
