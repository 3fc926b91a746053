#include "tests/designer/server/FileDocument.h"

#include "model/cCatalog.h"
#include "model/cJob.h"
#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"
#include "platform/xml/Dom.h"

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

} // namespace TestSupport
