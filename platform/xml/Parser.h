#pragma once

#include "platform/xml/Dom.h"

#include <QByteArray>
#include <libxml/parser.h>

// Safe parsing and error capture around libxml2.
namespace Xml::detail {

// Network off, entities left unexpanded, no DTD loading or validation, no XInclude;
// whitespace-only text between elements dropped; errors captured, never printed. Texts may be
// large (documentation with pictures runs to tens of MB): the huge-input option lifts the 10 MB
// text limit, and what it also lifts, entity expansion, cannot happen since every entity
// declaration stops the parse.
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

// Initialises libxml2 and libxslt once: parser, deny-all entity loader, EXSLT, security.
void ensureInitialised();

// Notes UTF-8 as the document's encoding, which its serialisation then uses throughout.
void markUtf8(xmlDocPtr doc);

struct ParseOutcome {
    xmlDocPtr doc = nullptr; // null on failure
    ParseError error;
};

// Parses `bytes`; `encoding` forces the encoding (null: from the document's BOM or declaration).
// Refuses documents that declare entities or name an external DTD, inputs longer than
// MaxInputBytes, and every document the parser reported an error on, even one it recovered.
ParseOutcome parseSafely(const QByteArray &bytes, const QString &url, const char *encoding);

// The refusal of an input of `size` bytes, longer than MaxInputBytes; `url` names it.
ParseError tooLarge(qint64 size, const QString &url);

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
