#pragma once

#include "model/cJob.h"
#include "platform/xml/Dom.h"

#include <QString>

namespace Halvane {

// A job file as a catalog's job reference copies it: its type, its description and its server
// records, read from the file's head (its Definition) alone. Reading fails with an error naming
// the file when that head does not load or lacks what a reference copies.
class JobFile {
public:
    explicit JobFile(const QString &path);

    const QString &path() const { return m_path; }
    QString type() const { return m_job.GetType(); }
    QString defaultDescription() const { return m_job.GetDefaultDescription(); }
    // Definition/Properties/Description and Definition/Synchronize/Servers of the job, live.
    const Xml::Node &description() const { return m_description; }
    const Xml::Node &servers() const { return m_servers; }

private:
    QString m_path;
    Castowe::cJob m_job;
    Xml::Node m_description;
    Xml::Node m_servers;
};

} // namespace Halvane
