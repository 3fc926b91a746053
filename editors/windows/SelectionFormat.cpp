/*
 * Works out which formats a text selection has in common: each overlapping fragment's character
 * format and each block's alignment go into Agreement accumulators, and a property on which the
 * parts differ comes back empty. A collapsed cursor uses its current character format and block
 * instead. sizeText turns a point size into whole-number text.
 */
#include "editors/windows/SelectionFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace Olmeret {

namespace {

// Keeps a value while every part agrees; the first disagreement leaves none.
template <class T>
class Agreement {
public:
    void add(const T &value)
    {
        if (m_mixed)
            return;
        // After add(true), add(true), add(false) the value is dropped and m_mixed set, so a later
        // add(true) cannot bring it back.
        if (m_value && *m_value != value) {
            m_value.reset();
            m_mixed = true;
        } else {
            m_value = value;
        }
    }
    std::optional<T> value() const { return m_value; }

private:
    std::optional<T> m_value;
    bool m_mixed = false;
};

std::optional<int> alignmentOf(const QTextBlock &block)
{
    // Left and leading fall to 0 by default; justify gives nullopt, which agrees with other
    // justified blocks but disagrees with 0, 1 or 2.
    switch (block.blockFormat().alignment() & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight: return 1;
    case Qt::AlignHCenter: return 2;
    case Qt::AlignJustify: return std::nullopt;
    default: return 0;
    }
}

struct Formats {
    Agreement<bool> bold;
    Agreement<bool> italic;
    Agreement<bool> underline;
    Agreement<std::optional<int>> alignment;
    Agreement<QString> fontName;
    Agreement<double> fontSize;

    void add(const QTextCharFormat &format, const QFont &defaults)
    {
        // Weight 600 or more counts as bold, so semibold text reads as bold.
        bold.add(format.fontWeight() >= QFont::DemiBold);
        italic.add(format.fontItalic());
        underline.add(format.fontUnderline());
        const QStringList families = format.fontFamilies().toStringList();
        fontName.add(families.isEmpty() || families.first().isEmpty() ? defaults.family() : families.first());
        fontSize.add(format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaults.pointSizeF());
    }
};

} // namespace

SelectionFormat selectionFormat(const QTextCursor &cursor)
{
    const QTextDocument &document = *cursor.document();
    const QFont defaults = document.defaultFont();
    Formats formats;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (start == end) {
        formats.add(cursor.charFormat(), defaults);
        formats.alignment.add(alignmentOf(cursor.block()));
    } else {
        for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            formats.alignment.add(alignmentOf(block));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Half-open overlap: with start 5 and end 10, a fragment at 8 of length 4 is
                // counted, one starting at 10 is not.
                if (fragment.position() + fragment.length() > start && fragment.position() < end)
                    formats.add(fragment.charFormat(), defaults);
            }
        }
    }
    SelectionFormat result;
    result.bold = formats.bold.value();
    result.italic = formats.italic.value();
    result.underline = formats.underline.value();
    // The outer optional is empty when blocks disagree; when all are justified it holds nullopt,
    // so alignment stays unset either way.
    if (const auto alignment = formats.alignment.value())
        result.alignment = *alignment;
    result.fontName = formats.fontName.value();
    result.fontSize = formats.fontSize.value();
    return result;
}

QString sizeText(double points)
{
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return QString::number(static_cast<qint64>(std::nearbyint(points)));
}

} // namespace Olmeret
