#include "tests/designer/server/FileDocument.h"

#include "model/cCatalog.h"
#include "model/cJob.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/fs/SeenFile.h"
#include "platform/xml/Dom.h"

#include <QIODevice>

#include <utility>
#include <variant>

namespace TestSupport {

FileDocument::FileDocument(QString path, Halvane::DocumentObject object)
    : m_path(std::move(path)), m_object(std::move(object))
{
    setCaption(m_path);
    // Made over what its file holds.
    NoteFileEntries();
}

bool FileDocument::DocSave(bool)
{
    ++saves;
    // Only over the file as it last read or wrote it: a file another program changed since is
    // left to it, as the designer's save leaves it until the user says otherwise.
    const auto save = [&](const auto &entry) {
        return FileSeen() ? entry->Save(m_path, *FileSeen()) : Fs::WriteResult({}, entry->Save(m_path));
    };
    const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object);
    const Fs::WriteResult written =
        job ? save(*job) : save(std::get<std::shared_ptr<Castowe::cCatalog>>(m_object));
    if (written.changed())
        return false;
    if (!written)
        throw Com::ComError(Com::ErrPathFileAccess, written.reason());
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
    const QByteArray text = edit(QString::fromUtf8(read->bytes)).toUtf8();
    Xml::Document file;
    if (!file.loadBytes(text, path))
        return bool(Fs::writeAtomically(path, [&](QIODevice &output) { return output.write(text) == text.size(); },
                                        read->seen));
    const Xml::Node root = file.documentElement();
    if (root.nodeName() == QLatin1String("Catalog")) {
        Castowe::cCatalog catalog;
        catalog.SetCatalogXml(root);
        return bool(catalog.Save(path, read->seen));
    }
    Castowe::cJob job;
    job.SetJobNodeXML(root);
    return bool(job.Save(path, read->seen));
}

} // namespace TestSupport
