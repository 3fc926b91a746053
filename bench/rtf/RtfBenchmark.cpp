// Reading and writing a formatted text as RTF against QTextDocument's own HTML reading and
// writing of the same content, side by side. The documentation editor writes the shown text
// on every keystroke, so writing must stay cheap.
#include "bench/support/Comparison.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// A text of about `size` characters: paragraphs of runs in turn plain, bold, italic, coloured,
// larger and underlined, every third paragraph centred, with accented letters.
void fill(QTextDocument &document, qsizetype size)
{
    QTextCursor cursor(&document);
    QTextCharFormat formats[6];
    formats[1].setFontWeight(QFont::Bold);
    formats[2].setFontItalic(true);
    formats[3].setForeground(QColor(200, 30, 40));
    formats[4].setFontPointSize(14);
    formats[5].setFontUnderline(true);
    const QString words = QStringLiteral("La documentación del trabajo describe cada paso ");
    int run = 0;
    int paragraph = 0;
    while (document.characterCount() < size) {
        QTextBlockFormat block;
        block.setAlignment(paragraph % 3 == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        if (paragraph++ > 0)
            cursor.insertBlock(block);
        else
            cursor.setBlockFormat(block);
        for (int i = 0; i < 12; ++i)
            cursor.insertText(words, formats[run++ % 6]);
    }
}

const QTextDocument &source()
{
    static QTextDocument document;
    if (document.isEmpty())
        fill(document, Bench::fullSize() ? 1024 * 1024 : 256 * 1024);
    return document;
}

const QString &rtfText()
{
    static const QString text = Rtf::write(source());
    return text;
}

const QString &htmlText()
{
    static const QString text = source().toHtml();
    return text;
}

void checkRead(benchmark::State &state, const QTextDocument &document)
{
    if (document.characterCount() != source().characterCount())
        state.SkipWithError("wrong text read");
}

void readRtf(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument document;
        Rtf::read(rtfText(), document);
        checkRead(state, document);
    }
}

void readHtml(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(htmlText());
        checkRead(state, document);
    }
}

void writeRtf(benchmark::State &state)
{
    for (auto _ : state) {
        const QString text = Rtf::write(source());
        if (text.size() != rtfText().size())
            state.SkipWithError("wrong RTF written");
    }
}

void writeHtml(benchmark::State &state)
{
    for (auto _ : state) {
        const QString text = source().toHtml();
        if (text.size() != htmlText().size())
            state.SkipWithError("wrong HTML written");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    Bench::compareTime("RTF read vs setHtml, formatted text", 1.5, readRtf, readHtml);
    Bench::compareTime("RTF write vs toHtml, formatted text", 1.5, writeRtf, writeHtml);
    return Bench::run(argc, argv);
}
