#pragma once

#include "platform/xml/Dom.h"

#include <QByteArray>
#include <libxml/parser.h>

class QFile;

// Safe parsing and error capture around libxml2.
namespace Xml::detail {

// Network off, entities left unexpanded, no DTD loading or validation, no XInclude;
// whitespace-only text between elements dropped; errors captured, never printed. Texts may be
// large (documentation with pictures runs to tens of MB): the huge-input option lifts the 10 MB
// text limit. What it also lifts is bounded here instead: entity expansion cannot happen since
// every entity declaration stops the parse, and nesting stops at MaxDepth (Refusals.h).
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR
    | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES | XML_PARSE_HUGE;

// The parser takes its input's length as an int.
constexpr qint64 MaxInputBytes = 2147483647;

// Codes of failures that libxml2 does not number itself.
constexpr qint32 ErrorFileNotFound = XML_IO_ENOENT;
constexpr qint32 ErrorFileUnreadable = XML_IO_EACCES;
constexpr qint32 ErrorRefused = XML_ERR_USER_STOP;
constexpr qint32 ErrorTooLarge = XML_ERR_NO_MEMORY;
constexpr qint32 ErrorUnknown = XML_ERR_INTERNAL_ERROR;

// Initialises libxml2 once: parser and deny-all entity loader (libxslt is set up when it opens,
// XsltLibrary.h). Every entry point of the layer calls it first; other threads wait until the
// first call is done.
void ensureInitialised();

// libxslt's generic error handler: its messages go to the log of the current capture.
void onXsltMessage(void *, const char *format, ...);

// Notes UTF-8 as the document's encoding, which its serialisation then uses throughout.
void markUtf8(xmlDocPtr doc);

struct ParseOutcome {
    xmlDocPtr doc = nullptr; // null on failure
    ParseError error;
};

// Parses `bytes`; `encoding` forces the encoding (null: from the document's BOM or declaration).
// Refuses documents that declare entities or name an external DTD, inputs longer than
// MaxInputBytes, every document the parser reported an error on, even one it recovered, and
// every document with anything but white space, comments and processing instructions after its
// root element (trailsRoot).
ParseOutcome parseSafely(const QByteArray &bytes, const QString &url, const char *encoding);

// Parses an open file as parseSafely() parses bytes, reading it piece by piece as the parser
// asks, only as far as the end of the root's first child named `lastChild` (the whole file when
// there is none): the document then holds the root with its children up to that one. Reading
// stops at the first error too. A file read whole is refused, as parseSafely refuses it, when
// anything but white space, comments and processing instructions follows its root.
ParseOutcome parseHead(QFile &input, const QString &url, const QString &lastChild);

// The refusal of an input of `size` bytes, longer than MaxInputBytes; `url` names it.
ParseError tooLarge(qint64 size, const QString &url);

class ErrorCapture;
struct Refusal;

// Whether a parse that ended without an error left input after the root element: libxml2's
// pulling parser takes a NUL byte there for the input's end. Anything but white space, comments
// and processing instructions after the root marks a damaged file (a save cut short leaves NUL
// bytes, or the old content's tail), which refuseTrailing describes in `error`: input left so, and
// every error met once the root ended well (Refusal::rootEndedWell).
bool trailsRoot(xmlParserCtxtPtr ctxt);
void refuseTrailing(ParseError &error, xmlParserCtxtPtr ctxt);

// Fills `error` with why the parse of `ctxt` failed: the layer's refusal, else content after the
// root, else the first error captured, else the context's own.
void describeFailure(ParseError &error, xmlParserCtxtPtr ctxt, const Refusal &refusal, const ErrorCapture &capture);

// Captures the errors libxml2 reports on this thread while it lives.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture &) = delete;
    ErrorCapture &operator=(const ErrorCapture &) = delete;

    bool failed() const { return m_code != 0; }
    qint32 code() const { return m_code; }
    const QString &message() const { return m_message; }
    qint32 line() const { return m_line; }
    qint32 column() const { return m_column; }
    // Every message reported, warnings included, one per line.
    const QString &log() const { return m_log; }
    // Adds text to the log of the innermost capture of this thread (libxslt's messages).
    static void appendToCurrent(const QString &text);

private:
    static void onStructured(void *self, xmlErrorPtr error);
    static void onGeneric(void *self, const char *format, ...);

    xmlStructuredErrorFunc m_oldStructured;
    void *m_oldStructuredContext;
    xmlGenericErrorFunc m_oldGeneric;
    void *m_oldGenericContext;
    ErrorCapture *m_previous;
    qint32 m_code = 0;
    QString m_message;
    qint32 m_line = 0;
    qint32 m_column = 0;
    QString m_log;
};

} // namespace Xml::detail

namespace Xml::detail {

// Reads a text as parseSafely() reads it, options, refusals and limits alike, without building a
// tree, fed piece by piece: says, once the text is whole, whether it would load, and why not
// (any error the parser reports stops a load).
class LoadCheck {
public:
    explicit LoadCheck(const QString &url);
    ~LoadCheck();
    LoadCheck(const LoadCheck &) = delete;
    LoadCheck &operator=(const LoadCheck &) = delete;

    void feed(const char *data, int length);
    // Ends the text: what would stop it from loading (errorCode 0 when nothing would).
    ParseError finish();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace Xml::detail
