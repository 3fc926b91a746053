/*
 * Turns RTF font charsets into Windows code page numbers and decodes bytes of a code page into
 * text. decodeCodePage uses Qt's converter for any page other than 1252, and falls back to the
 * local 1252 decoder when that converter is unknown or reports an error, so every input yields
 * some text.
 */
#include "platform/rtf/CodePage.h"

#include <QStringDecoder>

namespace Rtf {

namespace {

// The characters of 0x80..0x9F in code page 1252; the rest of the page is Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Maps each byte to exactly one UTF-16 unit, so the text has as many characters as there are
// bytes. Bytes 0x80..0x9F come from the table and every other byte keeps its own value.
QString decode1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text.append(value >= 0x80 && value < 0xA0 ? QChar(Cp1252High[value - 0x80]) : QChar(char16_t(value)));
    }
    return text;
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // Any charset not listed, including 0, falls to 1252.
    default: return 1252;
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage != 1252) {
        // Pages 1250..1258 get a "windows-N" name and the rest a "cpN" name; for example, 932
        // becomes "cp932".
        const QByteArray name = codePage >= 1250 && codePage <= 1258
                                    ? QByteArrayLiteral("windows-") + QByteArray::number(codePage)
                                    : QByteArrayLiteral("cp") + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            // If the decoder met bytes it could not convert, its output is dropped and the whole
            // input is read as 1252 instead.
            if (!decoder.hasError())
                return text;
        }
    }
    return decode1252(bytes);
}

} // namespace Rtf
