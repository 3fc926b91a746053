/*
 * Names server entries in two ways: for the log in English (EntryName) and for boxes in the
 * interface language (ShownEntryName). It also writes log lines durably before a record is set
 * aside. LogUnrecorded turns a failed LogDurably into a ComError. SetAsideNamed builds its line
 * from an Unrecorded and calls setAside only after that line is written. A failure to write the
 * log therefore leaves the record where it is.
 */
#include "designer/shell/KeptRecords.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/ServerRecords.h"
#include "platform/com/ComError.h"
#include "platform/com/ShownText.h"

namespace Halvane::General {

QString EntryName(const QString &kind, qint32 id, const QString &url, const QString &description)
{
    // The parenthesis stays open for the caller to close: kind "job", id 7, URL U and description
    // "Pump" give `job 7 on U ("Pump"`, which SetAsideNamed closes with `")`.
    if (description.isEmpty())
        return QStringLiteral("%1 %2 on %3 (without a description").arg(kind).arg(id).arg(url);
    return QStringLiteral("%1 %2 on %3 (\"%4\"").arg(kind).arg(id).arg(url, description);
}

QString ShownEntryName(const EntryNameTexts &texts, const QString &kind, qint32 id, const QString &url,
                       const QString &description)
{
    // Only the kind that KindName(true) gives takes the catalog texts; any other kind takes the
    // job texts.
    const bool catalog = kind == KindName(true);
    const QString shown = Com::shownCaption(description);
    // A description whose shown caption is empty also takes the form without a description.
    if (shown.isEmpty())
        return (catalog ? texts.catalogWithoutDescription : texts.jobWithoutDescription).arg(QString::number(id), url);
    return (catalog ? texts.catalog : texts.job).arg(QString::number(id), url, shown);
}

void LogUnrecorded(const QString &line, const QString &source, const QString &stops)
{
    // A false Outcome carries its reason into the raised error, together with what stops
    // meanwhile.
    if (const Fs::Outcome logged = LogDurably(line, source); !logged)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("The error log could not be written (%1): %2, so that no server entry that "
                                           "no file records goes unnamed.")
                                .arg(logged.reason(), stops),
                            DesignerSource);
}

void SetAsideNamed(const Unrecorded &unrecorded, const std::function<void()> &setAside)
{
    LogUnrecorded(QStringLiteral("%1, published from \"%2\") is not recorded in any file: %3. Its record is set aside "
                                 "in \"%4\", in a file ending in \".ilbkept\" that no publication takes again.")
                      .arg(unrecorded.entry, unrecorded.file, unrecorded.why, unrecorded.folder),
                  unrecorded.source, unrecorded.stops);
    // Reached only when LogUnrecorded returned, so a record is never set aside unnamed.
    setAside();
}

} // namespace Halvane::General
