#include "designer/shell/cDocument.h"

#include "designer/shell/ErrorReport.h"
#include "model/cCatalog.h"
#include "model/cCatalogServer.h"
#include "model/cCatalogServers.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"
#include "platform/fs/FileSystem.h"
#include "platform/xml/Dom.h"

#include <QFile>
#include <QFileInfo>

namespace Halvane {

namespace {

// The entry id of each server record of the job or catalog whose element `root` is, by the
// server's URL.
QHash<QString, qint32> entriesOf(const Xml::Node &root)
{
    QHash<QString, qint32> entries;
    try {
        if (root.nodeName() == QLatin1String("Catalog")) {
            Castowe::cCatalog catalog;
            catalog.SetCatalogXml(root);
            for (const auto &record : catalog.oCatalogServers()->GetServersAsCollection())
                entries.insert(record->GetServerId(), record->GetCatalogId());
        } else {
            Castowe::cJob job;
            job.SetJobNodeXML(root);
            for (const auto &record : job.oJobServers()->GetServersAsCollection())
                entries.insert(record->GetServerId(), record->GetJobId());
        }
    } catch (const Com::ComError &) {
        // Without a list of records (or with one unreadable) it records no entry; its
        // publication says what is missing.
        entries.clear();
    }
    return entries;
}

// The default description of the job or catalog whose element `root` is; "" without one.
QString descriptionOf(const Xml::Node &root)
{
    try {
        if (root.nodeName() == QLatin1String("Catalog")) {
            Castowe::cCatalog catalog;
            catalog.SetCatalogXml(root);
            return catalog.GetDefaultDescription();
        }
        Castowe::cJob job;
        job.SetJobNodeXML(root);
        return job.GetDefaultDescription();
    } catch (const Com::ComError &) {
        // Named without one: the entry's kind, id and server still name it.
        return {};
    }
}

} // namespace

QHash<QString, qint32> cDocument::entriesHeld()
{
    const DocumentObject object = GetObject();
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&object); job && *job)
        return entriesOf((*job)->GetJobNodeXML());
    if (const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&object); catalog && *catalog)
        return entriesOf((*catalog)->GetCatalogXml());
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
    changed.description = descriptionOf(root);
    changed.entries = entriesOf(root);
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
