#include "platform/xml/Parser.h"

#include <libexslt/exslt.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxslt/security.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Xml::detail {

namespace {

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

void onXsltMessage(void *, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = formatted(format, args);
    va_end(args);
    ErrorCapture::appendToCurrent(text);
}

struct Refusal {
    QString reason;
};

void stop(void *context, const QString &reason)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto *refusal = static_cast<Refusal *>(ctxt->_private);
    if (refusal->reason.isEmpty())
        refusal->reason = reason;
    xmlStopParser(ctxt);
}

void refuseEntity(void *context, const xmlChar *name, int, const xmlChar *, const xmlChar *,
                  xmlChar *)
{
    stop(context,
         QStringLiteral("The document declares the entity \"%1\"; entity declarations are not "
                        "allowed.")
             .arg(QString::fromUtf8(reinterpret_cast<const char *>(name))));
}

void checkDoctype(void *context, const xmlChar *name, const xmlChar *publicId,
                  const xmlChar *systemId)
{
    if (publicId || systemId) {
        const xmlChar *id = systemId ? systemId : publicId;
        stop(context,
             QStringLiteral("The document names the external DTD \"%1\"; external DTDs are not "
                            "allowed.")
                 .arg(QString::fromUtf8(reinterpret_cast<const char *>(id))));
        return;
    }
    xmlSAX2InternalSubset(context, name, publicId, systemId);
}

// The serialiser writes namespace names as they stand, so a name holding "<" or "&" would
// make markup that does not load again.
bool hasUnwritableNamespace(xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
            if (ns->href && std::strpbrk(reinterpret_cast<const char *>(ns->href), "<&"))
                return true;
        }
        if (hasUnwritableNamespace(node->children))
            return true;
    }
    return false;
}

// Second line of defence, whatever the parser let through.
QString refusalOf(xmlDocPtr doc)
{
    xmlDtdPtr dtd = doc->intSubset;
    if (doc->extSubset || (dtd && (dtd->ExternalID || dtd->SystemID)))
        return QStringLiteral("The document names an external DTD; external DTDs are not allowed.");
    if (dtd && (dtd->entities || dtd->pentities))
        return QStringLiteral("The document declares entities; entity declarations are not "
                              "allowed.");
    if (hasUnwritableNamespace(doc->children))
        return QStringLiteral("A namespace name holds \"<\" or \"&\"; such names are not allowed.");
    return {};
}

} // namespace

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
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(denyExternalEntity);
        exsltRegisterAll();
        xsltSetGenericErrorFunc(nullptr, onXsltMessage);
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        for (xsltSecurityOption option :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
              XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

// Before main, so on the main thread ahead of any worker.
[[maybe_unused]] const bool initialisedAtStart = (ensureInitialised(), true);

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

ParseOutcome parseSafely(const QByteArray &bytes, const QString &url, const char *encoding)
{
    ensureInitialised();
    ParseOutcome outcome;
    if (bytes.size() > MaxInputBytes) {
        outcome.error = tooLarge(bytes.size(), url);
        return outcome;
    }
    outcome.error.url = url;
    ErrorCapture capture;
    Refusal refusal;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        outcome.error.errorCode = ErrorUnknown;
        outcome.error.reason = QStringLiteral("Out of memory.");
        return outcome;
    }
    ctxt->_private = &refusal;
    ctxt->sax->entityDecl = refuseEntity;
    ctxt->sax->internalSubset = checkDoctype;
    const QByteArray urlBytes = url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()),
                                      url.isEmpty() ? nullptr : urlBytes.constData(), encoding,
                                      ParseOptions);
    if (doc && refusal.reason.isEmpty())
        refusal.reason = refusalOf(doc);
    // libxml2 hands back a document after some errors (a text cut at a limit, say): any error
    // fails the load, so that no partial document is ever taken for the whole.
    if (doc && refusal.reason.isEmpty() && !capture.failed()) {
        doc->_private = nullptr;
        markUtf8(doc);
        outcome.doc = doc;
    } else {
        xmlFreeDoc(doc);
        ParseError &error = outcome.error;
        if (!refusal.reason.isEmpty()) {
            error.errorCode = ErrorRefused;
            error.reason = refusal.reason;
            error.line = xmlSAX2GetLineNumber(ctxt);
            error.linepos = xmlSAX2GetColumnNumber(ctxt);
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
    xmlFreeParserCtxt(ctxt);
    return outcome;
}

ErrorCapture::ErrorCapture()
    : m_oldStructured(xmlStructuredError), m_oldStructuredContext(xmlStructuredErrorContext),
      m_oldGeneric(xmlGenericError), m_oldGenericContext(xmlGenericErrorContext),
      m_previous(currentCapture)
{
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
