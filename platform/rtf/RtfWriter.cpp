/*
 * Writes a QTextDocument as RTF in two passes. collectTables walks every fragment to give each
 * font family and foreground colour an index; header then writes those tables, and paragraph
 * writes each block. m_state records the formatting already written, so runFormat emits only the
 * words that changed since the previous fragment, even across paragraphs. m_needSpace records that
 * the output ends in a control word, so text() adds the delimiting space only before a character
 * that could otherwise be read as part of that word.
 */
#include "platform/rtf/RtfWriter.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

namespace Rtf {

namespace {

// The -1 in font and halfPoints never matches a real value, so the first run always writes \f and
// \fs.
struct RunState {
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
};

class Writer {
public:
    explicit Writer(const QTextDocument &document) : m_document(document)
    {
        m_defaultFamily = document.defaultFont().family();
        m_defaultPoints = document.defaultFont().pointSizeF();
        // A font set by pixel size reports a point size of -1 or less; 12 points is used then.
        if (m_defaultPoints <= 0)
            m_defaultPoints = 12;
    }

    QString run()
    {
        collectTables();
        // Reserves about 110% of the character count plus room for the header.
        m_out.reserve(m_document.characterCount() * 11 / 10 + 256);
        header();
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            paragraph(block);
        m_out.append(u"}\n");
        return m_out;
    }

private:
    QString family(const QTextCharFormat &format) const
    {
        const QStringList families = format.fontFamilies().toStringList();
        // A fragment without a family uses the document default, which collectTables makes font 0.
        return families.isEmpty() || families.first().isEmpty() ? m_defaultFamily : families.first();
    }

    void collectTables()
    {
        // The default family is always entry 0, matching the \deff0 in the header.
        m_fonts.insert(m_defaultFamily, 0);
        m_fontNames.append(m_defaultFamily);
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString name = family(format);
                if (!m_fonts.contains(name)) {
                    m_fonts.insert(name, int(m_fontNames.size()));
                    m_fontNames.append(name);
                }
                // Only fragments with a foreground brush get a colour. Indexes start at 1 because
                // the header writes an empty auto entry 0; the first colour found becomes \cf1.
                if (format.foreground().style() != Qt::NoBrush) {
                    const QRgb rgb = format.foreground().color().rgb();
                    if (!m_colours.contains(rgb)) {
                        m_colours.insert(rgb, int(m_colourList.size()) + 1);
                        m_colourList.append(rgb);
                    }
                }
            }
        }
    }

    void header()
    {
        // Declaring code page 1252 matches the \'hh bytes that text() writes for U+00A0..U+00FF,
        // which are the same characters in 1252 and Latin-1.
        m_out.append(u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
        for (qsizetype i = 0; i < m_fontNames.size(); ++i) {
            m_out.append(u"{\\f").append(QString::number(i)).append(u"\\fnil\\fcharset0 ");
            // Font names pass through text(), so braces and backslashes in a name are escaped.
            text(m_fontNames.at(i));
            m_out.append(u";}");
        }
        m_out.append(u"}\n");
        if (!m_colourList.isEmpty()) {
            m_out.append(u"{\\colortbl ;");
            for (const QRgb rgb : std::as_const(m_colourList)) {
                m_out.append(u"\\red").append(QString::number(qRed(rgb)));
                m_out.append(u"\\green").append(QString::number(qGreen(rgb)));
                m_out.append(u"\\blue").append(QString::number(qBlue(rgb))).append(u';');
            }
            m_out.append(u"}\n");
        }
        m_out.append(u"\\viewkind4\\uc1");
        m_needSpace = true;
    }

    void paragraph(const QTextBlock &block)
    {
        m_out.append(u"\\pard");
        // AlignAbsolute is masked off first, so an absolute right alignment still writes \qr. Left
        // and every other value write nothing and keep the left alignment that \pard sets.
        switch (block.blockFormat().alignment() & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter: m_out.append(u"\\qc"); break;
        case Qt::AlignRight: m_out.append(u"\\qr"); break;
        case Qt::AlignJustify: m_out.append(u"\\qj"); break;
        default: break;
        }
        m_needSpace = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runFormat(fragment.charFormat());
            text(fragment.text());
        }
        // An empty block still writes its own character format, so an empty paragraph keeps its
        // font and size.
        if (block.begin().atEnd())
            runFormat(block.charFormat());
        m_out.append(u"\\par\n");
        // The line break after \par ends the word, so the next text needs no space.
        m_needSpace = false;
    }

    // A negative parameter means none is written, so this cannot emit negative values.
    void word(QStringView name, int parameter = -1)
    {
        m_out.append(u'\\').append(name);
        if (parameter >= 0)
            m_out.append(QString::number(parameter));
        m_needSpace = true;
    }

    void toggle(bool &current, bool wanted, QStringView on, QStringView off)
    {
        if (current != wanted) {
            word(wanted ? on : off);
            current = wanted;
        }
    }

    void runFormat(const QTextCharFormat &format)
    {
        const int font = m_fonts.value(family(format));
        if (font != m_state.font) {
            word(u"f", font);
            m_state.font = font;
        }
        // Sizes are rounded to whole half-points: 10.5 points gives \fs21. A format without an
        // explicit size uses the document default.
        const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : m_defaultPoints;
        const int halfPoints = int(std::lround(points * 2));
        if (halfPoints != m_state.halfPoints) {
            word(u"fs", halfPoints);
            m_state.halfPoints = halfPoints;
        }
        // No brush means colour 0, the auto colour.
        const int colour = format.foreground().style() == Qt::NoBrush ? 0 : m_colours.value(format.foreground().color().rgb());
        if (colour != m_state.colour) {
            word(u"cf", colour);
            m_state.colour = colour;
        }
        // DemiBold and heavier weights are written as bold.
        toggle(m_state.bold, format.fontWeight() >= QFont::DemiBold, u"b", u"b0");
        toggle(m_state.italic, format.fontItalic(), u"i", u"i0");
        toggle(m_state.underline, format.fontUnderline(), u"ul", u"ulnone");
        toggle(m_state.strike, format.fontStrikeOut(), u"strike", u"strike0");
    }

    void text(QStringView text)
    {
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit == u'\\' || unit == u'{' || unit == u'}') {
                // An escaped symbol delimits itself, so no space is needed before the next
                // character.
                m_out.append(u'\\').append(c);
                m_needSpace = false;
            } else if (unit == u'\t') {
                word(u"tab");
            } else if (unit == QChar::LineSeparator) {
                word(u"line");
            } else if (unit >= 0x20 && unit < 0x80) {
                if (m_needSpace)
                    m_out.append(u' ');
                m_out.append(c);
                m_needSpace = false;
            } else if (unit >= 0xA0 && unit <= 0xFF) {
                static constexpr char16_t Hex[] = u"0123456789abcdef";
                // For example, é (0xE9) is written as \'e9.
                m_out.append(u"\\'").append(QChar(Hex[unit >> 4])).append(QChar(Hex[unit & 15]));
                m_needSpace = false;
            } else if (unit >= 0x80) {
                m_out.append(u"\\u").append(QString::number(unit > 32767 ? int(unit) - 65536 : int(unit))).append(u'?');
                m_needSpace = false;
            }
        }
    }

    const QTextDocument &m_document;
    QString m_defaultFamily;
    double m_defaultPoints;
    QHash<QString, int> m_fonts;
    QStringList m_fontNames;
    QHash<QRgb, int> m_colours;
    QList<QRgb> m_colourList;
    RunState m_state;
    QString m_out;
    bool m_needSpace = false;
};

} // namespace

QString write(const QTextDocument &document)
{
    return Writer(document).run();
}

QString write(const QTextCursor &selection)
{
    QTextDocument document;
    // The copy keeps the source document's default font, so runs without an explicit family or
    // size resolve to the same defaults in the output.
    document.setDefaultFont(selection.document()->defaultFont());
    QTextCursor(&document).insertFragment(selection.selection());
    return write(document);
}

} // namespace Rtf
