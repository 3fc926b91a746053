/*
 * Parses RTF into a QTextDocument through a cursor, in one forward pass that never backtracks.
 * Reader::run walks the characters. Braces save and restore GroupState copies, control words are
 * looked up in words() and applied by word(), and plain characters go to character(). character()
 * sends each character to the current destination: a font table entry, a colour table entry, or a
 * run of text. A run grows while the character state stays the same, and flushRun inserts it with
 * its format. Hex bytes are buffered per code page and decoded by flushBytes before any other
 * token is handled.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/CodePage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace Rtf {

namespace {

// Deeper groups share the state of the deepest one kept, so hostile nesting costs no memory.
constexpr qsizetype MaxDepth = 200;
// Control words are at most 32 letters; longer ones are unknown words.
constexpr qsizetype MaxWordLength = 32;
constexpr int MaxFallback = 16;
// Largest \fsN kept; anything bigger is clamped to 3276 half-points, which is 1638 points.
constexpr int MaxHalfPoints = 3276;

enum class Word {
    Skip, FontTable, ColourTable, Font, FontCharset, DefaultFont, AnsiCodePage, Red, Green, Blue,
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Colour, ParagraphDefault,
    Par, Line, Tab, Left, Centre, Right, Justify, Unicode, UnicodeSkip, Binary, Character,
};

struct WordEntry {
    Word word;
    char16_t character = 0; // for Word::Character
};

// Built once on first use. The lookup is exact and case-sensitive, so any spelling not listed is
// ignored. Several words share a meaning: ul, uld, uldb and ulw all underline; sect and row end a
// paragraph like par; cell acts as a tab. Keys view string literals, so they stay valid for the
// life of the program.
const std::unordered_map<std::string_view, WordEntry> &words()
{
    static const std::unordered_map<std::string_view, WordEntry> table = {
        {"fonttbl", {Word::FontTable}}, {"colortbl", {Word::ColourTable}},
        {"f", {Word::Font}}, {"fcharset", {Word::FontCharset}}, {"deff", {Word::DefaultFont}},
        {"ansicpg", {Word::AnsiCodePage}},
        {"red", {Word::Red}}, {"green", {Word::Green}}, {"blue", {Word::Blue}},
        {"plain", {Word::Plain}}, {"b", {Word::Bold}}, {"i", {Word::Italic}},
        {"ul", {Word::Underline}}, {"uld", {Word::Underline}}, {"uldb", {Word::Underline}},
        {"ulw", {Word::Underline}}, {"ulnone", {Word::UnderlineNone}}, {"strike", {Word::Strike}},
        {"fs", {Word::FontSize}}, {"cf", {Word::Colour}}, {"pard", {Word::ParagraphDefault}},
        {"par", {Word::Par}}, {"sect", {Word::Par}}, {"row", {Word::Par}}, {"line", {Word::Line}},
        {"tab", {Word::Tab}}, {"cell", {Word::Tab}},
        {"ql", {Word::Left}}, {"qc", {Word::Centre}}, {"qr", {Word::Right}}, {"qj", {Word::Justify}},
        {"u", {Word::Unicode}}, {"uc", {Word::UnicodeSkip}}, {"bin", {Word::Binary}},
        {"emdash", {Word::Character, 0x2014}}, {"endash", {Word::Character, 0x2013}},
        {"bullet", {Word::Character, 0x2022}}, {"lquote", {Word::Character, 0x2018}},
        {"rquote", {Word::Character, 0x2019}}, {"ldblquote", {Word::Character, 0x201C}},
        {"rdblquote", {Word::Character, 0x201D}},
        // Destinations whose content is not text of the document.
        {"pict", {Word::Skip}}, {"info", {Word::Skip}}, {"stylesheet", {Word::Skip}},
        {"header", {Word::Skip}}, {"headerl", {Word::Skip}}, {"headerr", {Word::Skip}},
        {"headerf", {Word::Skip}}, {"footer", {Word::Skip}}, {"footerl", {Word::Skip}},
        {"footerr", {Word::Skip}}, {"footerf", {Word::Skip}}, {"footnote", {Word::Skip}},
        {"object", {Word::Skip}}, {"listtable", {Word::Skip}}, {"listoverridetable", {Word::Skip}},
        {"revtbl", {Word::Skip}}, {"rsidtbl", {Word::Skip}}, {"filetbl", {Word::Skip}},
        {"fldinst", {Word::Skip}}, {"nonshppict", {Word::Skip}}, {"xmlnstbl", {Word::Skip}},
    };
    return table;
}

enum class Destination { Text, FontTable, ColourTable };

// Compared with == in character() to decide when a new run must start. The defaults are what
// \plain restores: 24 half-points, which is 12 points.
struct CharState {
    int font = -1; // -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
    bool operator==(const CharState &) const = default;
};

struct GroupState {
    CharState chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    int fallback = 1;
    Destination destination = Destination::Text;
};

// A font table entry; codePage comes from its \fcharset and stays 1252 when none is given.
struct Font {
    QString name;
    int codePage = 1252;
};

bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for anything that is not a hex digit, which lets hexByte reject a malformed \'.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

class Reader {
public:
    // The reader points into the caller's text, so that text must outlive it.
    Reader(QStringView text, QTextCursor &cursor) : m_p(text.begin()), m_end(text.end()), m_cursor(cursor) {}

    void run()
    {
        while (m_p < m_end) {
            const QChar c = *m_p;
            if (c == u'\\') {
                ++m_p;
                controlToken();
                continue;
            }
            ++m_p;
            if (c == u'{') {
                flushBytes();
                m_skipFallback = 0;
                openGroup();
            } else if (c == u'}') {
                flushBytes();
                m_skipFallback = 0;
                // Closing the outermost group ends the document; any text after it is never read.
                if (!closeGroup())
                    break;
            } else if (c != u'\r' && c != u'\n') {
                flushBytes();
                character(c);
            }
        }
        finish();
    }

private:
    // Counts both the kept saved states and the groups opened beyond MaxDepth.
    qsizetype depth() const { return m_groups.size() + m_overflow; }

    void openGroup()
    {
        // Past MaxDepth only a counter grows. Closing such a group just decrements it, so state
        // set at those depths carries on. Example: with 200 states kept, a '{' raises m_overflow
        // to 1, and its '}' lowers it to 0 while leaving m_state as it is.
        if (m_groups.size() < MaxDepth)
            m_groups.append(m_state);
        else
            ++m_overflow;
    }

    // False when the outermost group closed: the document ends there, in that group's state.
    bool closeGroup()
    {
        // A font entry that ends with its group rather than with ';' is still recorded.
        if (m_state.destination == Destination::FontTable)
            commitFont();
        // Depth 1 means this brace closes the {\rtf group. Depth 0 means a '}' came before any
        // '{'. Either way reading stops.
        if (depth() <= 1)
            return false;
        if (m_overflow > 0)
            --m_overflow;
        else if (!m_groups.isEmpty())
            m_state = m_groups.takeLast();
        return true;
    }

    // Skips to the closing brace of the current group, which the main loop then reads.
    void skipGroup()
    {
        // The opening brace has already been read, so the search starts at level 1. It stops on
        // the matching '}' without consuming it, so run() closes the group and restores its state.
        qsizetype level = 1;
        while (m_p < m_end) {
            const QChar c = *m_p;
            if (c == u'\\') {
                // A backslash skips itself and the next character, so \{ and \} inside the skipped
                // group do not change the level.
                m_p = std::min(m_p + 2, m_end);
            } else if (c == u'{') {
                ++level;
                ++m_p;
            } else if (c == u'}') {
                if (--level == 0)
                    return;
                ++m_p;
            } else {
                ++m_p;
            }
        }
    }

    void controlToken()
    {
        // A backslash at the very end of the input is ignored.
        if (m_p >= m_end)
            return;
        const QChar c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            if (c == u'\'') {
                // \' is handled before flushBytes, so consecutive hex bytes gather into one buffer
                // and are decoded together.
                hexByte();
                return;
            }
            flushBytes();
            if (c == u'*') {
                // \* skips the whole destination, even when its first word is a known one.
                skipGroup();
            } else if (consumeFallback()) {
                return;
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                character(c);
            } else if (c == u'~') {
                character(QChar(0x00A0));
            } else if (c == u'-') {
                character(QChar(0x00AD));
            } else if (c == u'_') {
                character(QChar(0x2011));
            } else if (c == u'\n' || c == u'\r') {
                // A backslash followed by a line break is a paragraph mark.
                paragraph();
            }
            return;
        }
        char name[MaxWordLength + 1];
        qsizetype length = 0;
        while (m_p < m_end && isLetter(*m_p)) {
            // Letters past 32 are still consumed, but length stops at 33, which marks the word
            // unknown below.
            if (length <= MaxWordLength)
                name[length++] = char(m_p->unicode());
            ++m_p;
        }
        bool hasParameter = false;
        bool negative = false;
        qint64 value = 0;
        // A '-' is taken as a sign only when a digit follows it.
        if (m_p + 1 < m_end && *m_p == u'-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && isDigit(*m_p)) {
            hasParameter = true;
            // Digits beyond this point are consumed but no longer accumulated, so the qint64
            // cannot overflow.
            if (value < 1'000'000'000)
                value = value * 10 + (m_p->unicode() - u'0');
            ++m_p;
        }
        // A single space after a control word is its delimiter and belongs to the word, not to the
        // text.
        if (m_p < m_end && *m_p == u' ')
            ++m_p;
        flushBytes();
        // Every control word, known or not, counts as one fallback token.
        if (consumeFallback())
            return;
        if (length > MaxWordLength)
            return;
        const auto found = words().find(std::string_view(name, size_t(length)));
        if (found == words().end())
            return;
        // A word without digits gets parameter 0, for example \f alone selects font 0.
        const int parameter = int(negative ? -value : value);
        word(found->second, hasParameter, parameter);
    }

    void word(const WordEntry &entry, bool hasParameter, int parameter)
    {
        // A toggle is on when it has no parameter or a nonzero one, so \b turns bold on and \b0
        // turns it off.
        const bool on = !hasParameter || parameter != 0;
        CharState &chars = m_state.chars;
        switch (entry.word) {
        case Word::Skip: skipGroup(); break;
        case Word::FontTable: m_state.destination = Destination::FontTable; break;
        case Word::ColourTable: m_state.destination = Destination::ColourTable; break;
        case Word::Font:
            if (m_state.destination == Destination::FontTable) {
                // Inside the font table, \fN starts a new entry, so the previous entry is recorded
                // first.
                commitFont();
                m_fontNumber = parameter;
            } else {
                chars.font = parameter;
            }
            break;
        case Word::FontCharset:
            if (m_state.destination == Destination::FontTable)
                m_fontCodePage = codePageOfCharset(parameter);
            break;
        case Word::DefaultFont: m_defaultFont = parameter; break;
        // The document's page applies to hex bytes unless the current font names a page other than
        // 1252.
        case Word::AnsiCodePage: m_codePage = parameter; break;
        case Word::Red: m_red = std::clamp(parameter, 0, 255); m_colourSet = true; break;
        case Word::Green: m_green = std::clamp(parameter, 0, 255); m_colourSet = true; break;
        case Word::Blue: m_blue = std::clamp(parameter, 0, 255); m_colourSet = true; break;
        // \plain resets only character formatting; alignment is left as it is.
        case Word::Plain: chars = CharState{}; break;
        case Word::Bold: chars.bold = on; break;
        case Word::Italic: chars.italic = on; break;
        case Word::Underline: chars.underline = on; break;
        case Word::UnderlineNone: chars.underline = false; break;
        case Word::Strike: chars.strike = on; break;
        case Word::FontSize:
            // Zero or negative sizes are ignored.
            if (parameter > 0)
                chars.halfPoints = std::min(parameter, MaxHalfPoints);
            break;
        case Word::Colour: chars.colour = parameter; break;
        case Word::ParagraphDefault: m_state.alignment = Qt::AlignLeft; break;
        case Word::Par: paragraph(); break;
        case Word::Line: character(QChar(QChar::LineSeparator)); break;
        case Word::Tab: character(u'\t'); break;
        case Word::Left: m_state.alignment = Qt::AlignLeft; break;
        case Word::Centre: m_state.alignment = Qt::AlignHCenter; break;
        case Word::Right: m_state.alignment = Qt::AlignRight; break;
        case Word::Justify: m_state.alignment = Qt::AlignJustify; break;
        case Word::Unicode:
            if (hasParameter) {
                const int unit = parameter < 0 ? parameter + 65536 : parameter;
                if (unit > 0 && unit <= 0xFFFF)
                    character(QChar(char16_t(unit)));
                // This is set after character() runs, so the escaped character itself is never
                // taken as its own fallback.
                m_skipFallback = m_state.fallback;
            }
            break;
        case Word::UnicodeSkip: m_state.fallback = std::clamp(parameter, 0, MaxFallback); break;
        // \binN skips N raw characters, limited to what remains of the input.
        case Word::Binary: m_p += std::clamp(qsizetype(parameter), qsizetype(0), qsizetype(m_end - m_p)); break;
        case Word::Character: character(QChar(entry.character)); break;
        }
    }

    // True when the token stands in the fallback of a \uN and is dropped.
    bool consumeFallback()
    {
        if (m_skipFallback <= 0)
            return false;
        --m_skipFallback;
        return true;
    }

    // Called just after \'. Without two valid hex digits, the pending bytes are flushed and the
    // characters that follow are left for run() to read as text.
    void hexByte()
    {
        int value = -1;
        if (m_end - m_p >= 2) {
            const int high = hexValue(m_p[0]);
            const int low = hexValue(m_p[1]);
            if (high >= 0 && low >= 0) {
                value = high * 16 + low;
                m_p += 2;
            }
        }
        if (value < 0) {
            flushBytes();
            return;
        }
        if (consumeFallback())
            return;
        const int codePage = currentCodePage();
        // Bytes of different code pages are never decoded together.
        if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = codePage;
        m_bytes.append(char(value));
    }

    int currentCodePage() const
    {
        if (m_state.destination == Destination::Text) {
            // A run without \f uses \deff. For example, \deff0 with font 0 set to \fcharset204
            // makes hex bytes decode as 1251.
            const int number = m_state.chars.font < 0 ? m_defaultFont : m_state.chars.font;
            const auto font = m_fonts.constFind(number);
            if (font != m_fonts.constEnd() && font->codePage != 1252)
                return font->codePage;
        }
        return m_codePage;
    }

    // Bytes of one code page are decoded together, so that double-byte pages read whole.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = decodeCodePage(m_bytes, m_bytesCodePage);
        m_bytes.clear();
        for (const QChar c : text)
            character(c);
    }

    void character(QChar c)
    {
        if (consumeFallback())
            return;
        switch (m_state.destination) {
        case Destination::FontTable:
            // ';' ends a font name; every other character, spaces included, is kept and trimmed
            // later by commitFont.
            if (c == u';')
                commitFont();
            else
                m_fontName.append(c);
            return;
        case Destination::ColourTable:
            if (c == u';') {
                // A ';' with no \red, \green or \blue before it adds an invalid colour. That
                // covers the usual empty entry 0, and format() skips invalid colours.
                m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            return;
        case Destination::Text:
            break;
        }
        // A change of character state closes the current run before this character starts a new
        // one.
        if (!m_run.isEmpty() && !(m_runState == m_state.chars))
            flushRun();
        if (m_run.isEmpty())
            m_runState = m_state.chars;
        m_run.append(c);
    }

    void commitFont()
    {
        const QString name = m_fontName.trimmed();
        // The first definition of a font number wins. Entries without a name or without an \f
        // number are dropped.
        if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, Font{name, m_fontCodePage});
        m_fontName.clear();
        m_fontCodePage = 1252;
    }

    QTextCharFormat format(const CharState &chars) const
    {
        QTextCharFormat format;
        const auto font = m_fonts.constFind(chars.font < 0 ? m_defaultFont : chars.font);
        if (font != m_fonts.constEnd())
            format.setFontFamilies({font->name});
        // Half-points become points: 24 gives 12.0.
        format.setFontPointSize(chars.halfPoints / 2.0);
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontStrikeOut(chars.strike);
        // Index 0, an index past the table, or an invalid entry leaves the colour unset.
        if (chars.colour > 0 && chars.colour < m_colours.size() && m_colours.at(chars.colour).isValid())
            format.setForeground(m_colours.at(chars.colour));
        return format;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        // A paragraph break waiting from \par is inserted only now that text follows it.
        breakPendingParagraph();
        m_cursor.insertText(m_run, format(m_runState));
        m_run.clear();
    }

    void breakPendingParagraph()
    {
        if (m_pendingParagraph) {
            m_cursor.insertBlock();
            m_pendingParagraph = false;
        }
    }

    void alignBlock()
    {
        QTextBlockFormat block;
        block.setAlignment(m_state.alignment);
        // Merging changes only the alignment of the block and keeps its other properties.
        m_cursor.mergeBlockFormat(block);
    }

    // The paragraph mark takes the paragraph properties in force; the block break itself
    // waits for more text, so the closing mark of the last paragraph adds no empty one.
    void paragraph()
    {
        // Paragraph marks inside the font or colour table are ignored.
        if (m_state.destination != Destination::Text)
            return;
        flushRun();
        breakPendingParagraph();
        alignBlock();
        m_pendingParagraph = true;
    }

    void finish()
    {
        flushBytes();
        flushRun();
        // Text after the last \par gets the alignment in force at the end. If a break is still
        // pending, the last block was already aligned by paragraph().
        if (!m_pendingParagraph)
            alignBlock();
    }

    const QChar *m_p;
    const QChar *m_end;
    QTextCursor &m_cursor;

    GroupState m_state;
    // Saved states of the open groups, at most MaxDepth of them.
    QList<GroupState> m_groups;
    qsizetype m_overflow = 0;
    int m_skipFallback = 0;

    QHash<int, Font> m_fonts;
    int m_defaultFont = 0;
    int m_codePage = 1252;
    // The number, code page and name of the font table entry being built.
    int m_fontNumber = -1;
    int m_fontCodePage = 1252;
    QString m_fontName;

    // Indexed by \cfN in the order the entries were closed by ';'.
    QList<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourSet = false;

    // Hex bytes waiting to be decoded, all in m_bytesCodePage.
    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    QString m_run;
    CharState m_runState;
    // Set by a paragraph mark; the block break is inserted only when more text arrives.
    bool m_pendingParagraph = false;
};

} // namespace

bool isRtf(QStringView text)
{
    // Leading whitespace is allowed. The "{\rtf" match is case-sensitive.
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

void read(const QString &text, QTextDocument &document)
{
    const bool undo = document.isUndoRedoEnabled();
    // Undo is switched off while the document is rebuilt, so parsing leaves no undo history; the
    // previous setting is restored afterwards.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (isRtf(text))
        Reader(QStringView(text).trimmed(), cursor).run();
    else
        cursor.insertText(text);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void insert(const QString &text, QTextCursor &cursor)
{
    if (!isRtf(text)) {
        cursor.insertText(text);
        return;
    }
    // The RTF is parsed into a separate document, then inserted as a fragment, so its formatting
    // is carried over as well.
    QTextDocument parsed;
    read(text, parsed);
    cursor.insertFragment(QTextDocumentFragment(&parsed));
}

} // namespace Rtf
