/*
 * Presents a job or catalog file on disk as a designer document whose caption is its path, holding
 * the loaded model object in a variant. The constructor records how the file looked when it was
 * read; DocSave writes only if the file still looks that way and then records the state it wrote.
 * SaveEdited and PublishJobElsewhere act as another program writing the same file, each guarded by
 * its own read.
 */
#include "tests/designer/server/FileDocument.h"

#include "model/cCatalog.h"
#include "model/cJob.h"
#include "model/cJobServer.h"
#include "model/cJobServers.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/SeenFile.h"
#include "platform/xml/Dom.h"

#include <QIODevice>

#include <utility>
#include <variant>

namespace TestSupport {

FileDocument::FileDocument(QString path) : m_path(std::move(path))
{
    Xml::Document file;
    // Empty when the file does not load, in which case the parse error's code and reason are
    // raised.
    const std::optional<Fs::SeenFile> seen = file.loadSeen(m_path);
    if (!seen)
        throw Com::ComError(file.parseError().errorCode, file.parseError().reason);
    const Xml::Node root = file.documentElement();
    // Only a root named "Catalog" makes a catalog; any other root is read as a job.
    if (root.nodeName() == QLatin1String("Catalog")) {
        auto catalog = std::make_shared<Castowe::cCatalog>();
        catalog->SetCatalogXml(root);
        m_object = catalog;
    } else {
        auto job = std::make_shared<Castowe::cJob>();
        job->SetJobNodeXML(root);
        m_object = job;
    }
    setCaption(m_path);
    // The state seen on load is the one DocSave will require the file still to have.
    NoteFileEntries(seen);
}

// get_if gives null when the variant holds the other kind, so this returns null for a catalog
// document, and catalog() returns null for a job document.
std::shared_ptr<Castowe::cJob> FileDocument::job() const
{
    const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object);
    return job ? *job : nullptr;
}

std::shared_ptr<Castowe::cCatalog> FileDocument::catalog() const
{
    const auto *catalog = std::get_if<std::shared_ptr<Castowe::cCatalog>>(&m_object);
    return catalog ? *catalog : nullptr;
}

bool FileDocument::DocSave(bool)
{
    // Counted before the checks, so refused saves are counted too.
    ++saves;
    // Only over the file as it last read or wrote it: a file another program changed since is
    // left to it, as the designer's save leaves it until the user says otherwise.
    // A file it cannot tell it read or wrote is taken as changed.
    if (!FileSeen())
        return false;
    // Both kinds save through the same call, each required to find the file in the state last
    // recorded.
    const auto save = [&](const auto &entry) { return entry->Save(m_path, Fs::Expected::state(*FileSeen())); };
    const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object);
    const Fs::WriteResult written =
        job ? save(*job) : save(std::get<std::shared_ptr<Castowe::cCatalog>>(m_object));
    // A file changed by someone else returns false without raising; any other failure raises a
    // path/file access error carrying the write's reason.
    if (written.changed())
        return false;
    if (!written)
        throw Com::ComError(Com::ErrPathFileAccess, written.reason());
    // A successful save records the new state, so the next save compares against this write rather
    // than the load.
    NoteFileEntries(written.seen);
    return true;
}

QString FileDocument::GetDocumentAsXML()
{
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object))
        return (*job)->GetJobNodeXML().xml();
    return std::get<std::shared_ptr<Castowe::cCatalog>>(m_object)->GetCatalogXml().xml();
}

QString FileDocument::GetDocumentType()
{
    return std::holds_alternative<std::shared_ptr<Castowe::cJob>>(m_object) ? QStringLiteral("Job")
                                                                            : QStringLiteral("Catalog");
}

bool SaveEdited(const QString &path, const std::function<QString(QString text)> &edit)
{
    const std::optional<Fs::SeenBytes> read = Fs::readSeen(path);
    if (!read)
        return false;
    // The edit works on the decoded text; its result is written back as UTF-8.
    const QByteArray text = edit(QString::fromUtf8(read->bytes)).toUtf8();
    const Fs::Expected expected = Fs::Expected::state(read->seen);
    Xml::Document file;
    // Text that no longer loads is written as it is through an atomic write guarded by the same
    // expected state; the write callback succeeds only when every byte was written.
    if (!file.loadBytes(text, path))
        return bool(Fs::writeAtomically(path, [&](QIODevice &output) { return output.write(text) == text.size(); },
                                        expected));
    const Xml::Node root = file.documentElement();
    if (root.nodeName() == QLatin1String("Catalog")) {
        Castowe::cCatalog catalog;
        catalog.SetCatalogXml(root);
        return bool(catalog.Save(path, expected));
    }
    Castowe::cJob job;
    job.SetJobNodeXML(root);
    return bool(job.Save(path, expected));
}

bool PublishJobElsewhere(const QString &path, const QString &server, qint32 id)
{
    Xml::Document read;
    const std::optional<Fs::SeenFile> seen = read.loadSeen(path);
    if (!seen)
        return false;
    Castowe::cJob job;
    job.SetJobNodeXML(read.documentElement());
    auto record = std::make_shared<Castowe::cJobServer>();
    record->Create();
    record->SetServerId(server);
    record->SetJobId(id);
    // Any earlier record for this server is removed first, so the job ends up with exactly one
    // record for it.
    if (job.oJobServers()->ExistServer(server))
        job.oJobServers()->DeleteServer(server);
    job.oJobServers()->AddServer(record);
    return bool(job.Save(path, Fs::Expected::state(*seen)));
}

} // namespace TestSupport
