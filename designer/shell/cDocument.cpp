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

// What the job or catalog file at `path` records; nothing when it is gone or does not load.
QHash<QString, qint32> entriesIn(const QString &path)
{
    Xml::Document file;
    return file.load(path) ? entriesOf(file.documentElement()) : QHash<QString, qint32>();
}

} // namespace

void cDocument::NoteFileEntries()
{
    NoteFileEntries(FileStampOf(FilePath()));
}

void cDocument::NoteFileEntries(const std::optional<Fs::FileStamp> &beforeRead)
{
    const DocumentObject object = GetObject();
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&object); job && *job)
        m_fileEntries = entriesOf((*job)->GetJobNodeXML());
    else if (const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&object); catalog && *catalog)
        m_fileEntries = entriesOf((*catalog)->GetCatalogXml());
    else
        m_fileEntries.clear();
    m_fileStamp = beforeRead;
}

void cDocument::CheckFileEntries() const
{
    const QString path = FilePath();
    if (path.isEmpty())
        return;
    if (const std::optional<Fs::FileStamp> stamp = FileStampOf(path); stamp && stamp == m_fileStamp)
        return;
    const QHash<QString, qint32> recorded = entriesIn(path);
    for (auto record = recorded.cbegin(); record != recorded.cend(); ++record) {
        if (record.value() != FileEntry(record.key()))
            throw PublishedElsewhere(path, record.key());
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
