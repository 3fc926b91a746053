#include "tests/designer/server/FileDocument.h"

#include "model/cCatalog.h"
#include "model/cJob.h"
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
    if (const auto *job = std::get_if<std::shared_ptr<Castowe::cJob>>(&m_object))
        (*job)->Save(m_path);
    else
        std::get<std::shared_ptr<Castowe::cCatalog>>(m_object)->Save(m_path);
    NoteFileEntries();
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
