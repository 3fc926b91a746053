#pragma once

#include <QByteArray>
#include <QString>

namespace Rtf {

// The Windows code page of an RTF font charset (\fcharsetN); 1252 for charsets without one.
int codePageOfCharset(int charset);

// Bytes of a Windows code page as text. Code page 1252 is decoded here (Qt has no table of
// its own for it without ICU); other pages go through Qt's converters and fall back to 1252.
QString decodeCodePage(const QByteArray &bytes, int codePage);

} // namespace Rtf
