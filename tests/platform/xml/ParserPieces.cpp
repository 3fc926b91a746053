/*
 * Defines xmlParseChunk in the test program, so each call's piece length is added to the
 * ParserPieces that recording points to, if any, before the call goes on to the library's own
 * function, found with dlsym(RTLD_NEXT).
 */
#include "tests/platform/xml/ParserPieces.h"

#include <dlfcn.h>
#include <libxml/parser.h>

namespace {

ParserPieces *recording = nullptr;

} // namespace

extern "C" int xmlParseChunk(xmlParserCtxtPtr ctxt, const char *chunk, int size, int terminate)
{
    using ParseChunk = int (*)(xmlParserCtxtPtr, const char *, int, int);
    static const auto real = reinterpret_cast<ParseChunk>(dlsym(RTLD_NEXT, "xmlParseChunk"));
    if (recording)
        recording->add(size);
    return real(ctxt, chunk, size, terminate);
}

ParserPieces::ParserPieces()
{
    recording = this;
}

ParserPieces::~ParserPieces()
{
    recording = nullptr;
}

qint64 ParserPieces::rereadBound() const
{
    qint64 handed = 0;
    qint64 reread = 0;
    // Example: pieces of 3 and 5 bytes give handed 3 and then 8, so reread is 3 + 8 = 11.
    for (const qint64 length : m_lengths) {
        handed += length;
        reread += handed;
    }
    return reread;
}
