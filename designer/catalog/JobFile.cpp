#include "designer/catalog/JobFile.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"

namespace Halvane {

JobFile::JobFile(const QString &path)
    : m_path(path)
{
    // What a reference copies lies in the job's Definition, at its head: the rest of the file,
    // however large, is not read.
    Xml::Document document;
    if (!document.loadHead(path, QStringLiteral("Definition")))
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job file \"") + path
                                                      + QStringLiteral("\" could not be read: ")
                                                      + document.parseError().reason);
    m_job.SetJobNodeXML(document.documentElement().cloneNode(true));
    m_description = m_job.GetDescription();
    m_servers = m_job.GetJobNodeXML().selectSingleNode(QStringLiteral("Definition/Synchronize/Servers"));
    if (!m_description || !m_servers)
        throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The job file \"") + path
                                                      + QStringLiteral("\" lacks its description or its servers."));
}

} // namespace Halvane
