#pragma once

#include <QString>

// The code colourer, served by the ProgID "Brisvold.Engine".
namespace Brisvold {

// Colours a script for a rich text box: keywords, comments, strings and numbers each get their
// colour; the text itself comes back unchanged (tabs and line breaks kept, CR LF read as one
// break), so the box's plain text after colouring is the script.
class Engine {
public:
    // The script as rich text (HTML). `language` is "VBScript" (the default) or "JScript", in
    // any case; another name is coloured as VBScript.
    QString ParseCode(const QString &code, const QString &language = QStringLiteral("VBScript")) const;
};

} // namespace Brisvold
