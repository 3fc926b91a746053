#pragma once

#include <QtGlobal>

#include <vector>

// The lengths of the pieces handed to libxml2's push parser (xmlParseChunk) in this program while
// one lives: the test program takes that call over and passes it on to the library.
class ParserPieces {
public:
    ParserPieces();
    ~ParserPieces();
    ParserPieces(const ParserPieces &) = delete;
    ParserPieces &operator=(const ParserPieces &) = delete;

    const std::vector<qint64> &lengths() const { return m_lengths; }

    // What the parser may read again over them: on each piece it may reread all it has been
    // handed so far (an unfinished CDATA section is scanned anew for its end).
    qint64 rereadBound() const;

    void add(qint64 length) { m_lengths.push_back(length); }

private:
    std::vector<qint64> m_lengths;
};
