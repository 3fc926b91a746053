#pragma once

#include "designer/server/PublishingJournal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The text of the journal of publications (PublishingJournal.h), one line a step, its fields apart
// by tabs and percent-encoded: "+ pending source token kind id description record" opens an entry,
// "- token" closes it; an earlier build opened one with "+ pending source token" and closed a
// pending file's entries with "= pending".
namespace Halvane {

// The line that opens `entry`.
QByteArray OpeningLine(const PublishingJournal::Entry &entry);
// The lines that close the entries of `tokens`, one each.
QByteArray ClosingLines(const QStringList &tokens);

// The entries a journal's text leaves open, read as the journal grows: a line cut short by a stop
// is none, until a later write ends it.
class JournalReader {
public:
    // Reads `text`, what follows in the journal what it read before.
    void read(const QByteArray &text);

    // The entries open, in the order they were opened.
    QList<PublishingJournal::Entry> openEntries() const;
    // How many lines it read.
    qsizetype lines() const { return m_lines; }

private:
    void readLine(const QByteArray &line);

    // The end of the text, a line not ended yet.
    QByteArray m_cut;
    QList<PublishingJournal::Entry> m_opened;
    QList<bool> m_closed;
    QHash<QString, qsizetype> m_byToken;
    QHash<QString, QList<qsizetype>> m_byPending;
    qsizetype m_lines = 0;
};

} // namespace Halvane
