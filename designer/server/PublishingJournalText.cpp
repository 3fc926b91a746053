/*
 * Builds the lines a writer appends to the journal and replays them. JournalReader takes the text
 * in chunks, holding back an unfinished last line. It keeps opened entries by position, with a
 * parallel list of closed flags and two indexes, by token and by pending file, so that a closing
 * line finds its entries without a search; openEntries then filters by the flags.
 */
#include "designer/server/PublishingJournalText.h"

#include <QUrl>

namespace Halvane {

namespace {

const QByteArray Opened = QByteArrayLiteral("+");
const QByteArray Closed = QByteArrayLiteral("-");
const QByteArray ClosedFor = QByteArrayLiteral("=");

// Percent-encoding escapes tabs and newlines too, so no field can split a line or a field apart.
QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray &field)
{
    return QUrl::fromPercentEncoding(field);
}

} // namespace

QByteArray OpeningLine(const PublishingJournal::Entry &entry)
{
    // The id is written as plain digits, not encoded; with the marker this makes the eight-field
    // form that readLine expects.
    return Opened + '\t' + encoded(entry.pending) + '\t' + encoded(entry.source) + '\t' + encoded(entry.token) + '\t'
           + encoded(entry.kind) + '\t' + QByteArray::number(entry.id) + '\t' + encoded(entry.description) + '\t'
           + encoded(entry.record) + '\n';
}

QByteArray ClosingLines(const QStringList &tokens)
{
    QByteArray lines;
    for (const QString &token : tokens)
        lines += Closed + '\t' + encoded(token) + '\n';
    return lines;
}

void JournalReader::read(const QByteArray &text)
{
    m_cut += text;
    qsizetype start = 0;
    // With m_cut holding "+\t…\n-\tab", the first line is read and "-\tab" stays in m_cut until a
    // later read brings its newline.
    for (qsizetype end = m_cut.indexOf('\n'); end >= 0; end = m_cut.indexOf('\n', start)) {
        readLine(m_cut.sliced(start, end - start));
        ++m_lines;
        start = end + 1;
    }
    m_cut.remove(0, start);
}

void JournalReader::readLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split('\t');
    const QString field = decoded(fields.value(1));
    // A line with any other field count, or with an unknown marker, is skipped, though read still
    // counts it in m_lines.
    if (fields.value(0) == Opened && (fields.size() == 4 || fields.size() == 8)) {
        PublishingJournal::Entry entry{field, decoded(fields.at(2)), decoded(fields.at(3)), {}, 0, {}, {}};
        if (fields.size() == 8) {
            entry.kind = decoded(fields.at(4));
            entry.id = fields.at(5).toInt();
            entry.description = decoded(fields.at(6));
            entry.record = decoded(fields.at(7));
        }
        // A repeated token points this index at the newest entry, so a closing line closes only
        // that entry.
        m_byToken.insert(entry.token, m_opened.size());
        m_byPending[entry.pending].append(m_opened.size());
        m_opened.append(entry);
        m_closed.append(false);
    } else if (fields.value(0) == Closed) {
        if (const auto at = m_byToken.constFind(field); at != m_byToken.cend())
            m_closed[*at] = true;
    } else if (fields.value(0) == ClosedFor) {
        // Closes only the entries opened before this line; a later entry with the same pending
        // file stays open.
        for (const qsizetype at : m_byPending.value(field))
            m_closed[at] = true;
    }
}

QList<PublishingJournal::Entry> JournalReader::openEntries() const
{
    QList<PublishingJournal::Entry> open;
    for (qsizetype i = 0; i < m_opened.size(); ++i) {
        if (!m_closed.at(i))
            open.append(m_opened.at(i));
    }
    return open;
}

} // namespace Halvane
