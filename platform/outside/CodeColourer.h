#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The code colourer, served by the ProgID "Brisvold.Engine".
namespace Brisvold {

// One coloured stretch of a script: where it starts, how long it is, its colour as 0xRRGGBB.
struct ColouredRun {
    qsizetype start;
    qsizetype length;
    quint32 colour;
};

// A script with line breaks as "\n" and its coloured stretches in order; what lies between them
// keeps the box's own colour.
struct Colouring {
    QString text;
    QList<ColouredRun> runs;
};

// What a line leaves open for the next: nothing, or a JScript block comment or a JScript string
// whose line ends in a backslash.
enum class LineState : qint8 { Code, Comment, DoubleQuoted, SingleQuoted };

// One line's coloured stretches, placed in the line, and what it leaves open.
struct LineColouring {
    QList<ColouredRun> runs;
    LineState next = LineState::Code;
};

// Colours a script for a rich text box: keywords, comments, strings and numbers each get their
// colour; the text itself comes back unchanged (tabs and line breaks kept, CR LF read as one
// break), so the box's plain text after colouring is the script.
class Engine {
public:
    // The script as rich text (HTML). `language` is "VBScript" (the default) or "JScript", in
    // any case; another name is coloured as VBScript.
    QString ParseCode(const QString &code, const QString &language = QStringLiteral("VBScript")) const;
    // The same colours as stretches of the text, for a box that applies them as formats.
    Colouring Colour(const QString &code, const QString &language = QStringLiteral("VBScript")) const;
    // One line of a script (without its break) as Colour colours it there, given what the lines
    // before it left open: for a box that colours only the lines it shows.
    LineColouring ColourLine(QStringView line, const QString &language, LineState start) const;
};

} // namespace Brisvold
