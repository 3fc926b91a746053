#include "designer/shell/cDocument.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/ServerRecords.h"
#include "model/cCatalog.h"
#include "model/cJob.h"
#include "platform/com/ComError.h"
#include "platform/fs/FileSystem.h"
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
    for (const General::ServerRecord &record : read.records)
        entries.insert(record.url, record.id);
    return entries;
}

// The same for the job or catalog whose element `root` is.
QHash<QString, qint32> entryIdsByServer(const Xml::Node &root)
{
    return entryIdsByServer(General::ServerRecordsOf(root));
}

} // namespace

QHash<QString, qint32> cDocument::entriesHeld()
{
    const DocumentObject object = GetObject();
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&object); job && *job)
        return entryIdsByServer((*job)->GetJobNodeXML());
    if (const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&object); catalog && *catalog)
        return entryIdsByServer((*catalog)->GetCatalogXml());
    return {};
}

void cDocument::NoteFileEntries()
{
    NoteFileEntries(FileStampOf(FilePath()));
}

void cDocument::NoteFileEntries(const std::optional<Fs::FileStamp> &known)
{
    m_fileEntries = entriesHeld();
    m_fileStamp = known;
}

bool cDocument::FileAsNoted() const
{
    const std::optional<Fs::FileStamp> stamp = FileStampOf(FilePath());
    return stamp && m_fileStamp && stamp->sameContent(*m_fileStamp);
}

std::optional<cDocument::ChangedFile> cDocument::FileChangedElsewhere() const
{
    const QString path = FilePath();
    if (path.isEmpty())
        return std::nullopt;
    // A change of its permissions alone is none.
    if (const std::optional<Fs::FileStamp> stamp = FileStampOf(path);
        !stamp || (m_fileStamp && stamp->sameContent(*m_fileStamp)))
        return std::nullopt;
    ChangedFile changed;
    QFile file(Fs::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Com::ComError(Com::ErrPathFileAccess,
                            QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()), DesignerSource);
    changed.text = file.readAll();
    Xml::Document document;
    if (!document.loadBytes(changed.text, path))
        throw Com::ComError(document.parseError().errorCode,
                            QStringLiteral("\"%1\" was changed by another program since it was opened or saved here, "
                                           "and no longer loads: %2")
                                .arg(path, document.parseError().reason),
                            DesignerSource);
    const Xml::Node root = document.documentElement();
    changed.kind = root.nodeName() == QLatin1String("Catalog") ? QStringLiteral("catalog") : QStringLiteral("job");
    // Named without a description when it has none: the entry's kind, id and server still name it.
    const General::ServerRecords read = General::ServerRecordsOf(root);
    changed.description = read.description;
    changed.entries = entryIdsByServer(read);
    return changed;
}

QStringList cDocument::ForeignRecords(const ChangedFile &changed)
{
    const QHash<QString, qint32> held = entriesHeld();
    QStringList foreign;
    for (auto record = changed.entries.cbegin(); record != changed.entries.cend(); ++record) {
        if (record.value() != held.value(record.key()) && record.value() != FileEntry(record.key()))
            foreign.append(record.key());
    }
    foreign.sort();
    return foreign;
}

void cDocument::CheckFileEntries() const
{
    const std::optional<ChangedFile> changed = FileChangedElsewhere();
    if (!changed)
        return;
    for (auto record = changed->entries.cbegin(); record != changed->entries.cend(); ++record) {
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

std::optional<Fs::FileStamp> cDocument::FileStampOf(const QString &path)
{
    return path.isEmpty() ? std::nullopt : Fs::FileStamp::of(QFile::encodeName(Fs::nativePath(path)));
}

QString cDocument::FilePath() const
{
    // A document named by its file has its full path for caption; a new one ("Job1") has none.
    return QFileInfo(m_caption).isAbsolute() ? m_caption : QString();
}

} // namespace Halvane
