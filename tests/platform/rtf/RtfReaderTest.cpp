/*
 * Reads RTF through Rtf::read and Rtf::insert and compares the result with describe strings. Most
 * cases share Header, which declares the fonts and colours and sets 10 pt Arial, so each row adds
 * only a body that shows one feature of the reader. Separate tests cover code pages chosen by font
 * charset, input that is not RTF, and insertion over a selection.
 */
#include "DocumentDescription.h"
#include "platform/rtf/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The header a rich-text box writes, with Arial as font 0 and red as colour 1.
const QString Header = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ");

struct ReadCase {
    const char *name;
    QString body;   // after the header, without the closing brace
    QString expected;
};

QString readDescribed(const QString &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    return describe(document);
}

class RtfRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, GivesTheFormattedText)
{
    // The body is placed after Header, and this brace closes the \rtf1 group to make a whole
    // document.
    EXPECT_EQ(readDescribed(Header + GetParam().body + QStringLiteral("}")), GetParam().expected);
}

const ReadCase ReadCases[] = {
    {"Plain", QStringLiteral("Hola\\par\r\n"), QStringLiteral("L 'Hola'{}")},
    {"BoldItalicUnderlineStrike",
     QStringLiteral("a\\b b\\b0\\i i\\i0\\ul u\\ulnone\\strike s\\strike0 z\\par"),
     QStringLiteral("L 'a'{} 'b'{b} 'i'{i} 'u'{u} 's'{s} 'z'{}")},
    {"ToggleWithParameter", QStringLiteral("\\b1 x\\b0 y\\ul1 z\\ul0 w\\par"),
     QStringLiteral("L 'x'{b} 'y'{} 'z'{u} 'w'{}")},
    {"FontSizeAndColour", QStringLiteral("\\f1\\fs36 big\\f0\\fs20\\cf1 red\\cf0 black\\par"),
     QStringLiteral("L 'big'{Times New Roman,18} 'red'{#ff0000} 'black'{}")},
    {"GroupsRestoreTheFormat", QStringLiteral("a{\\b b{\\i c}d}e\\par"),
     QStringLiteral("L 'a'{} 'b'{b} 'c'{b,i} 'd'{b} 'e'{}")},
    {"PlainResetsCharacters", QStringLiteral("\\b\\i x\\plain\\f0\\fs20 y\\par"), QStringLiteral("L 'x'{b,i} 'y'{}")},
    {"Alignments", QStringLiteral("l\\par\\pard\\qc c\\par\\pard\\qr r\\par\\qj j\\par\\pard l\\par"),
     QStringLiteral("L 'l'{} | C 'c'{} | R 'r'{} | J 'j'{} | L 'l'{}")},
    {"EmptyParagraphsStay", QStringLiteral("a\\par\\par b\\par"), QStringLiteral("L 'a'{} | L | L 'b'{}")},
    {"LastParagraphWithoutMark", QStringLiteral("a\\par\\qc b"), QStringLiteral("L 'a'{} | C 'b'{}")},
    {"CodePageBytes", QStringLiteral("caf\\'e9 \\'80 \\'93x\\'94\\par"),
     QStringLiteral("L 'caf\u00e9 \u20ac \u201cx\u201d'{}")},
    {"UnicodeWithFallback", QStringLiteral("\\u8364?\\u-3?\\u26085?\\uc2\\u8364\\'80\\'80 x\\par"),
     QStringLiteral("L '\u20ac\ufffd\u65e5\u20ac x'{}")},
    {"FallbackEndsAtGroupEnd", QStringLiteral("{\\uc3\\u233 a}b\\par"), QStringLiteral("L '\u00e9b'{}")},
    {"SurrogatePair", QStringLiteral("\\u-10179?\\u-8704?\\par"), QStringLiteral("L '\U0001F600'{}")},
    {"Escapes", QStringLiteral("\\{x\\}\\\\\\tab y\\line z\\~w\\emdash\\par"),
     QStringLiteral("L '{x}\\\ty\u2028z\u00a0w\u2014'{}")},
    {"UnknownWordsAndStarGroupsSkipped",
     QStringLiteral("a\\foo b{\\*\\generator Riched20 10.0;}c{\\*\\unknown{\\x y}z}d\\par"),
     QStringLiteral("L 'abcd'{}")},
    {"PicturesAndInfoSkipped",
     QStringLiteral("a{\\pict\\wmetafile8\\picw10 0123456789abcdef}b{\\info{\\title T}}c\\par"),
     QStringLiteral("L 'abc'{}")},
    {"LineBreaksInSourceIgnored", QStringLiteral("ab\r\ncd\\par"), QStringLiteral("L 'abcd'{}")},
};

INSTANTIATE_TEST_SUITE_P(Table, RtfRead, testing::ValuesIn(ReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RtfReadText, FontCharsetChoosesTheCodePage)
{
    // Fonts 1 and 2 name the same family with different charsets, and the byte \'e1 must come out
    // as U+0431 under one and as U+03B1 under the other.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}{\\f2\\fcharset161 Arial;}}"
        "\\f0\\fs20 \\'e9\\f1\\'c0\\'e1\\f2\\'e1\\f0\\'e9\\par}");
    EXPECT_EQ(readDescribed(rtf), QStringLiteral("L '\u00e9\u0410\u0431\u03b1\u00e9'{}"));
}

TEST(RtfReadText, TextThatIsNotRtfIsPlainText)
{
    // Empty input still gives one empty left-aligned block. Text without an RTF header is taken
    // word for word, braces and backslashes included.
    EXPECT_EQ(readDescribed(QString()), QStringLiteral("L"));
    QTextDocument document;
    Rtf::read(QStringLiteral("first {line}\nsecond \\b line"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("first {line}\nsecond \\b line"));
    EXPECT_FALSE(Rtf::isRtf(QStringLiteral("{\\rtx1 a}")));
    // isRtf skips leading spaces and line breaks but needs the \rtf word itself.
    EXPECT_TRUE(Rtf::isRtf(QStringLiteral("  \r\n{\\rtf1 a}")));
}

TEST(RtfReadText, InsertReplacesTheSelection)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one two three"));
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    // Selects "two", positions 4 to 7, so the insert must replace it.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    Rtf::insert(Header + QStringLiteral("\\b 2\\b0}"), cursor);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one 2 three"));
    cursor.setPosition(5);
    // charFormat reports the character before position 5, which is the inserted "2", and it must
    // keep the bold from the RTF.
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.insertText(QString());
    // Text that is not RTF goes in as plain text at the cursor, right after the "2".
    Rtf::insert(QStringLiteral("plain"), cursor);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one 2plain three"));
}

} // namespace
