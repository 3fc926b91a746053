#include "controls/sensor/ScriptBox.h"

#include "controls/sensor/UCScript.h"
#include "platform/com/Registry.h"

#include <QClipboard>
#include <QColor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace Tressik {

namespace {

// How a line was coloured: under which colouring, and what the lines before it left open.
struct ColouredLine : QTextBlockUserData {
    ColouredLine(int generation, Brisvold::LineState open) : generation(generation), open(open) {}
    int generation;
    Brisvold::LineState open;
};

QString withSingleBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

ScriptBox::ScriptBox(QWidget *parent)
    : BacktabLeaves(parent), m_colourer(Com::Registry::create<Brisvold::Engine>(QStringLiteral("Brisvold.Engine")))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    const QFont font = UCScript::scriptFont();
    document()->setDefaultFont(font);
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 4);
    // An edit changes what its line and the lines after it leave open.
    connect(document(), &QTextDocument::contentsChange, this, &ScriptBox::forgetColours);
}

QString ScriptBox::script() const
{
    const QString whole = text();
    // A cut script cannot change: built once, it serves every save after.
    if (isCut() && whole.isSharedWith(m_cutText))
        return m_cutScript;
    // Built in one pass into one block: replacing each break in place moves the rest of a long
    // script every time, and a block grown by appending is copied at each growth.
    QString script;
    script.reserve(whole.size() + whole.count(QLatin1Char('\n')));
    qsizetype from = 0;
    for (qsizetype at = whole.indexOf(QLatin1Char('\n')); at >= 0; from = at + 1, at = whole.indexOf(QLatin1Char('\n'), from))
        script.append(QStringView(whole).sliced(from, at - from)).append(QLatin1String("\r\n"));
    script.append(QStringView(whole).sliced(from));
    if (isCut()) {
        m_cutText = whole;
        m_cutScript = script;
    }
    return script;
}

void ScriptBox::setScript(const QString &text, const QString &language)
{
    m_cutText.clear();
    m_cutScript.clear();
    setText(withSingleBreaks(text));
    setLanguage(language);
}

void ScriptBox::setLanguage(const QString &language)
{
    m_language = language;
    ++m_generation;
    m_openKnown = 0;
    viewport()->update();
}

void ScriptBox::cutToClipboard()
{
    QTextCursor cursor = textCursor();
    QGuiApplication::clipboard()->setText(QTextDocumentFragment(cursor).toPlainText());
    if (isReadOnly() || !cursor.hasSelection())
        return;
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void ScriptBox::pasteFromClipboard()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(QGuiApplication::clipboard()->text());
    setTextCursor(cursor);
}

void ScriptBox::forgetColours(int position, int, int)
{
    ++m_generation;
    m_openKnown = std::min(m_openKnown, document()->findBlock(position).blockNumber());
}

Brisvold::LineState ScriptBox::openBefore(const QTextBlock &block)
{
    // Only JScript carries anything over a line break.
    const int first = firstTextLine();
    if (m_language.compare(QLatin1String("JScript"), Qt::CaseInsensitive) != 0 || block.blockNumber() <= first)
        return Brisvold::LineState::Code;
    for (QTextBlock line = document()->findBlockByNumber(std::max(m_openKnown, first));
         line.isValid() && line.blockNumber() < block.blockNumber(); line = line.next()) {
        const auto open = line.blockNumber() == first ? Brisvold::LineState::Code
                                                      : static_cast<Brisvold::LineState>(line.previous().userState());
        line.setUserState(static_cast<int>(m_colourer->ColourLine(line.text(), m_language, open).next));
    }
    m_openKnown = std::max(m_openKnown, block.blockNumber());
    return static_cast<Brisvold::LineState>(block.previous().userState());
}

void ScriptBox::colourShownLines()
{
    if (m_language.isEmpty())
        return;
    const qreal bottom = viewport()->rect().bottom();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        // The note before a cut script, and the empty line after it, are no script.
        if (block.blockNumber() < firstTextLine())
            continue;
        const Brisvold::LineState open = openBefore(block);
        const auto *mark = static_cast<const ColouredLine *>(block.userData());
        if (mark && mark->generation == m_generation && mark->open == open)
            continue;
        QList<QTextLayout::FormatRange> ranges;
        for (const Brisvold::ColouredRun &run : m_colourer->ColourLine(block.text(), m_language, open).runs) {
            QTextCharFormat format;
            format.setForeground(QColor(QRgb(run.colour)));
            ranges.append({static_cast<int>(run.start), static_cast<int>(run.length), format});
        }
        block.setUserData(new ColouredLine(m_generation, open));
        if (block.layout()->formats() == ranges)
            continue;
        block.layout()->setFormats(ranges);
        // The line is laid out again with its colours; the document's text did not change, so
        // none of its change signals may fire.
        const QSignalBlocker quiet(document());
        document()->markContentsDirty(block.position(), block.length());
    }
}

void ScriptBox::paintEvent(QPaintEvent *event)
{
    colourShownLines();
    LongTextBox::paintEvent(event);
}

} // namespace Tressik
