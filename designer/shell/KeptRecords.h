#pragma once

#include <QString>
#include <functional>

// How a server entry that no file will record is named in the designer's error log before its
// record is set aside in a ".ilbkept" file beside its file: by a publication that meets a record
// left behind, and by a save over a file whose record another program published.
namespace Halvane::General {

// What the log calls a server entry: `job 7 on URL ("Pump"`, or `job 7 on URL (without a
// description` for one without, closed by the line that names it. The log's lines stay in
// English, whatever the interface language: other programs read them.
QString EntryName(const QString &kind, qint32 id, const QString &url, const QString &description);

// How a box names a server entry inside a sentence, in the interface language: "%1" the entry's
// id, "%2" the server's URL, "%3" its description (the forms without a description take none).
struct EntryNameTexts {
    QString job = QStringLiteral("job %1 on %2 (\"%3\")");
    QString jobWithoutDescription = QStringLiteral("job %1 on %2 (without a description)");
    QString catalog = QStringLiteral("catalog %1 on %2 (\"%3\")");
    QString catalogWithoutDescription = QStringLiteral("catalog %1 on %2 (without a description)");
};

// The name a box gives the server entry of `kind` ("job" or "catalog", KindName), its description
// on one line as a caption shows it.
QString ShownEntryName(const EntryNameTexts &texts, const QString &kind, qint32 id, const QString &url,
                       const QString &description);

// Writes `line` in the error log (LogDurably, under `source`), on disk before anything it names
// is set aside or closed. A log that cannot be written raises its reason and says what stops
// meanwhile (`stops`: "publishing stops until it can"), so that no entry goes unnamed.
void LogUnrecorded(const QString &line, const QString &source, const QString &stops);

// A server entry that no file records any more, whose record is set aside.
struct Unrecorded {
    // What names it (EntryName), the file it was published from, and why no file records it.
    QString entry;
    QString file;
    QString why;
    // The folder its record is kept in.
    QString folder;
    // The log line's source, and what stops while the log cannot be written (LogUnrecorded).
    QString source;
    QString stops;
};

// Names `unrecorded` in the error log and only once that line is on disk runs `setAside`, which
// keeps its record and raises when it cannot.
void SetAsideNamed(const Unrecorded &unrecorded, const std::function<void()> &setAside);

} // namespace Halvane::General
