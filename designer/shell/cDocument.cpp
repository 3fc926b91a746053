/*
 * Checks a document's file against what the document last read or wrote there. It keeps two
 * things: the server entry id that each server URL recorded in the file, and a SeenFile
 * fingerprint of the file. NoteFileEntries and NoteEntriesHeld refresh them. FileAsNoted and
 * FileStampAsNoted compare the file on disk with them. FileChangedElsewhere reads a file that no
 * longer matches and extracts its kind, description and entries. ForeignRecords and
 * CheckFileEntries compare those entries with the ones held and noted, to spot publications made
 * by another program.
 */
#include "designer/shell/cDocument.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/ServerRecords.h"
#include "model/cCatalog.h"
#include "model/cJob.h"
#include "platform/com/ComError.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"
#include "platform/xml/Dom.h"

#include <QFile>
#include <QFileInfo>


namespace Halvane {

namespace {

// The entry id of each server record read, by the server's URL; none when a record could not be
// read (its publication says what is missing).
QHash<QString, qint32> entryIdsByServer(const General::ServerRecords &read)
{
    QHash<QString, qint32> entries;
    // QHash::insert replaces an existing key, so when a URL appears twice the later record's id
    // wins.
    for (const General::ServerRecord &record : read.records)
        entries.insert(record.url, record.id);
    return entries;
}

// The same for the job or catalog whose element `root` is.
QHash<QString, qint32> entryIdsByServer(const Xml::Node &root)
{
    return entryIdsByServer(General::ServerRecordsOf(root));
}

// A document's file, opened to be read when it is a regular file (Fs::openRegularDescriptor).
Fs::Result<Fs::LockFile> openFile(const QString &path)
{
    return Fs::openRegularDescriptor(Fs::nativePath(path));
}

} // namespace

QHash<QString, qint32> cDocument::entriesHeld()
{
    // A document with no job or catalog, or a null one, yields an empty set.
    const DocumentObject object = GetObject();
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&object); job && *job)
        return entryIdsByServer((*job)->GetJobNodeXML());
    if (const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&object); catalog && *catalog)
        return entryIdsByServer((*catalog)->GetCatalogXml());
    return {};
}

void cDocument::NoteFileEntries(const std::optional<Fs::SeenFile> &known)
{
    // Both the entries and the seen file are replaced together.
    m_fileEntries = entriesHeld();
    m_fileSeen = known;
}

void cDocument::NoteEntriesHeld()
{
    m_fileEntries = entriesHeld();
}

bool cDocument::FileAsNoted() const
{
    // The result is false when the file cannot be opened, for example with no path or a missing
    // file, or when nothing was seen.
    const Fs::Result<Fs::LockFile> file = openFile(FilePath());
    return file && m_fileSeen && m_fileSeen->stillAt(file->descriptor());
}

bool cDocument::FileStampAsNoted(const QString &path) const
{
    // Only the file's stamp is compared; its bytes are not read.
    const std::optional<Fs::FileStamp> now = Fs::FileStamp::of(QFile::encodeName(Fs::nativePath(path)));
    return now && m_fileSeen && now->sameContent(m_fileSeen->stamp);
}

std::optional<cDocument::ChangedFile> cDocument::FileChangedElsewhere(const QString &path) const
{
    const Fs::Result<Fs::LockFile> file = openFile(path);
    // A missing file is not an error and counts as unchanged; any other open failure raises.
    if (!file && !file.missing())
        throw Com::ComError(Com::ErrPathFileAccess, QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.reason()),
                            DesignerSource);
    // A change of its permissions alone is none.
    if (!file || (m_fileSeen && m_fileSeen->stillAt(file->descriptor())))
        return std::nullopt;
    // The bytes are read through the same descriptor that was just compared, so the text and the
    // seen state describe one version of the file.
    const std::optional<Fs::SeenBytes> read = Fs::readSeen(file->descriptor());
    if (!read)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" cannot be read whole: a read failed, or another program keeps changing it.").arg(path),
                            DesignerSource);
    ChangedFile changed;
    changed.text = read->bytes;
    changed.seen = read->seen;
    Xml::Document document;
    if (!document.loadBytes(changed.text, path))
        throw Com::ComError(document.parseError().errorCode,
                            QStringLiteral("\"%1\" was changed by another program since it was opened or saved here, "
                                           "and no longer loads: %2")
                                .arg(path, document.parseError().reason),
                            DesignerSource);
    const Xml::Node root = document.documentElement();
    changed.kind = General::KindOf(root);
    // Named without a description when it has none: the entry's kind, id and server still name it.
    const General::ServerRecords records = General::ServerRecordsOf(root);
    // Only a file with no readable records is refused; any other extent is accepted along with its
    // reason.
    if (records.extent == General::ServerRecords::Extent::NoRecords)
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" was changed by another program since it was opened or saved here, "
                                           "and %2, so what it records of its publications is unknown.")
                                .arg(path, records.reason),
                            DesignerSource);
    changed.description = records.description;
    changed.entries = entryIdsByServer(records);
    return changed;
}

QStringList cDocument::ForeignRecords(const ChangedFile &changed)
{
    const QHash<QString, qint32> held = entriesHeld();
    QStringList foreign;
    for (auto record = changed.entries.cbegin(); record != changed.entries.cend(); ++record) {
        // A record is foreign only when its id differs from both the id held now and the id noted
        // from the file. A missing key reads as 0. Example: the file records 7 for URL A while the
        // document holds 5 and noted 5, so A is foreign; had it noted 7, A would not be.
        if (record.value() != held.value(record.key()) && record.value() != FileEntry(record.key()))
            foreign.append(record.key());
    }
    // Sorted because QHash iteration order is unspecified.
    foreign.sort();
    return foreign;
}

void cDocument::CheckFileEntries() const
{
    const std::optional<ChangedFile> changed = FileChangedElsewhere(FilePath());
    if (!changed)
        return;
    for (auto record = changed->entries.cbegin(); record != changed->entries.cend(); ++record) {
        // The first differing URL found in QHash order is the one named in the refusal.
        if (record.value() != FileEntry(record.key()))
            throw PublishedElsewhere(FilePath(), record.key());
    }
}

Com::ComError cDocument::PublishedElsewhere(const QString &file, const QString &url)
{
    return Com::ComError(Com::ErrPathFileAccess,
                         QStringLiteral("\"%1\" was published to %2 by another program while it was open here: "
                                        "nothing was sent. Close it, open it again and publish it again.")
                             .arg(file, url),
                         DesignerSource);
}

QString cDocument::FilePath() const
{
    // A document named by its file has its full path for caption; a new one ("Job1") has none.
    return QFileInfo(m_caption).isAbsolute() ? m_caption : QString();
}

} // namespace Halvane
