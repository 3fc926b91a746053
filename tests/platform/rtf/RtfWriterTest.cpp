/*
 * Checks Rtf::write by building documents through a QTextCursor, writing them, reading the RTF
 * back and comparing the describe strings of the two documents. A second write of the copy must
 * give the same RTF exactly, so nothing drifts across repeated saves. One test pins the exact RTF
 * that a small document produces, and another writes only a cursor's selection.
 */
#include "DocumentDescription.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a document through a cursor, as a user typing in the box would.
using Build = std::function<void(QTextCursor &)>;

struct RoundTrip {
    const char *name;
    Build build;
};

// Builds a char format in which the lambda sets only the properties a case needs, so the rest stay
// unset.
QTextCharFormat with(const std::function<void(QTextCharFormat &)> &set)
{
    QTextCharFormat format;
    set(format);
    return format;
}

// Both documents start from Arial 10, the base that describe leaves out, so only real formats
// appear in the comparison.
void newDocument(QTextDocument &document)
{
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

class RtfRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(RtfRoundTrip, KeepsEveryFormat)
{
    QTextDocument original;
    newDocument(original);
    QTextCursor cursor(&original);
    GetParam().build(cursor);

    const QString rtf = Rtf::write(original);
    QTextDocument copy;
    newDocument(copy);
    Rtf::read(rtf, copy);
    EXPECT_EQ(describe(copy), describe(original)) << rtf.toStdString();
    // Writing what was read gives the same text again.
    EXPECT_EQ(Rtf::write(copy), rtf);
}

// Each case is a build step; Empty checks that a document with no text still survives the round
// trip.
const RoundTrip RoundTrips[] = {
    {"Empty", [](QTextCursor &) {}},
    {"CharacterFormats",
     [](QTextCursor &c) {
         c.insertText(QStringLiteral("plain "));
         c.insertText(QStringLiteral("bold "), with([](auto &f) { f.setFontWeight(QFont::Bold); }));
         c.insertText(QStringLiteral("italic "), with([](auto &f) { f.setFontItalic(true); }));
         c.insertText(QStringLiteral("under "), with([](auto &f) { f.setFontUnderline(true); }));
         c.insertText(QStringLiteral("struck "), with([](auto &f) { f.setFontStrikeOut(true); }));
         c.insertText(QStringLiteral("all"), with([](auto &f) {
                          f.setFontWeight(QFont::Bold);
                          f.setFontItalic(true);
                          f.setFontUnderline(true);
                          f.setFontStrikeOut(true);
                      }));
     }},
    {"FontsSizesColours",
     [](QTextCursor &c) {
         c.insertText(QStringLiteral("times "), with([](auto &f) { f.setFontFamilies({QStringLiteral("Times New Roman")}); }));
         c.insertText(QStringLiteral("big "), with([](auto &f) { f.setFontPointSize(18); }));
         // 9.5 pt is a half-point size, \fs19, and must come back exactly.
         c.insertText(QStringLiteral("half "), with([](auto &f) { f.setFontPointSize(9.5); }));
         c.insertText(QStringLiteral("red "), with([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
         c.insertText(QStringLiteral("grey"), with([](auto &f) { f.setForeground(QColor(192, 192, 192)); }));
         // Red comes back after grey, so returning to an earlier colour must survive the round
         // trip too.
         c.insertText(QStringLiteral(" red again"), with([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
     }},
    {"ParagraphsAndAlignment",
     [](QTextCursor &c) {
         c.insertText(QStringLiteral("left"));
         QTextBlockFormat block;
         // Each new block takes the next alignment from block. The two plain insertBlock calls
         // after the loop leave an empty paragraph before the last text, and it must survive as
         // its own block.
         for (const Qt::Alignment alignment : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft}) {
             block.setAlignment(alignment);
             c.insertBlock(block);
             c.insertText(QStringLiteral("text"));
         }
         c.insertBlock();
         c.insertBlock();
         c.insertText(QStringLiteral("after two breaks"));
     }},
    {"SpecialCharacters",
     [](QTextCursor &c) {
         // Braces, the backslash and the tab must be written so that they read back as text.
         c.insertText(QStringLiteral("{braces} back\\slash\ttab"));
         c.insertText(QString(QChar(QChar::LineSeparator)) + QStringLiteral("line "));
         // Mixes code-page letters, a no-break space, letters beyond the code page, a character
         // outside the BMP and the control character U+0085, and all of them must come back
         // unchanged.
         c.insertText(QStringLiteral("caf\u00e9 \u00a0\u20ac \u0416 \u65e5\u672c \U0001F600 \u0085"));
         // This text looks like a control word, so its backslash must be escaped for it to stay
         // text.
         c.insertText(QStringLiteral("\\b not a word"), with([](auto &f) { f.setFontWeight(QFont::Bold); }));
         // A digit right after a size change must stay text and not join the number of the size's
         // control word.
         c.insertText(QStringLiteral("1"), with([](auto &f) { f.setFontPointSize(12); }));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, RtfRoundTrip, testing::ValuesIn(RoundTrips),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RtfWrite, WritesTheFormOfRichTextBoxes)
{
    QTextDocument document;
    newDocument(document);
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Hi "));
    cursor.insertText(QStringLiteral("you"), with([](auto &f) {
                          f.setFontWeight(QFont::Bold);
                          f.setForeground(QColor(255, 0, 0));
                      }));
    // The tables hold only the font and colour that this document uses: Arial as \f0, and red as
    // \cf1 after the empty first entry. 10 pt is written as \fs20 and centring as \qc. "Hi " needs
    // no codes, and the paragraph ends with \par.
    EXPECT_EQ(Rtf::write(document),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
                             "{\\colortbl ;\\red255\\green0\\blue0;}\n"
                             "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 Hi \\cf1\\b you\\par\n}\n"));
}

TEST(RtfWrite, FragmentCarriesItsFormats)
{
    QTextDocument document;
    newDocument(document);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("ab"));
    cursor.insertText(QStringLiteral("cd"), with([](auto &f) { f.setFontItalic(true); }));
    // Selects "bc", which crosses from plain text into italic, so write(cursor) must give just
    // that range with its formats.
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);

    QTextDocument pasted;
    newDocument(pasted);
    Rtf::read(Rtf::write(cursor), pasted);
    EXPECT_EQ(describe(pasted), QStringLiteral("L 'b'{} 'c'{i}"));
}

} // namespace
