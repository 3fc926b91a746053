/*
 * Reads and edits a job element that is held in m_job by reference, locating its parts with XPath
 * paths taken relative to it. Every member except GetJobNodeXML and SetJobNodeXML runs inside
 * Com::trail with its own label, and each of them throws the object-not-set error while m_job is
 * null. So SetJobNodeXML must come first. Lookups go through wrapped and need; text setters go
 * through setText and element setters through replace.
 */
#include "controls/common/cJob.h"

#include "controls/common/General.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

namespace Controls {

namespace {

// Every failed lookup in this file raises this one error with an empty description, so the message
// does not name the missing path.
Com::ComError objectNotSet()
{
    return Com::runtimeError(Com::ErrObjectNotSet, QString());
}

// Checking here means no selectSingleNode call is ever made on a null job.
const Xml::Node &wrapped(const Xml::Node &job)
{
    if (job.isNull())
        throw objectNotSet();
    return job;
}

// A missing element throws instead of coming back null, so callers such as GetType can read text
// without checking.
Xml::Node need(const Xml::Node &job, const QString &path)
{
    Xml::Node found = wrapped(job).selectSingleNode(path);
    if (found.isNull())
        throw objectNotSet();
    return found;
}

void setText(const Xml::Node &job, const QString &path, const QString &value)
{
    Xml::Node element = need(job, path);
    // Whatever the first child is (text or CDATA), only it is overwritten; any children after it
    // stay.
    if (Xml::Node first = element.firstChild()) {
        first.setText(value);
        return;
    }
    QString noName;
    // The section comes from GetNewNode, and only its deep clone is appended, never the section
    // itself.
    Xml::Node section = General::GetNewNode(static_cast<qint32>(Xml::NodeType::CData), noName);
    section.setText(value);
    element.appendChild(section.cloneNode(true));
}

// The new element becomes the parent's last child, then the old one leaves: an append that the
// DOM refuses (an element put under itself) loses nothing.
void replace(const Xml::Node &job, const QString &parentPath, const QString &name, const Xml::Node &element)
{
    // A null element fails even when the job and parent exist, before anything is looked up.
    if (element.isNull())
        throw objectNotSet();
    // An empty parentPath makes the job itself the parent, as for Schedule and FreeDefinition.
    Xml::Node parent = parentPath.isEmpty() ? wrapped(job) : need(job, parentPath);
    // Found before the append, so the first existing match is the one that leaves; any further
    // duplicates stay.
    const Xml::Node old = parent.selectSingleNode(name);
    parent.appendChild(element);
    // When the given element already was that child, the append only moved it last, and nothing is
    // removed.
    if (old && old != element)
        parent.removeChild(old);
}

} // namespace

QString cJob::GetDefaultDescription() const
{
    return Com::trail(u" cJob.GetDefaultDescription() ", [&] {
        const Xml::Node languages = need(m_job, QStringLiteral("Definition/Properties/Description/Languages"));
        // Matches a Language with a child Default whose text is "1"; the first such one wins.
        Xml::Node chosen = languages.selectSingleNode(QStringLiteral("Language[Default='1']"));
        if (chosen.isNull())
            chosen = languages.firstChild();
        if (chosen.isNull())
            throw objectNotSet();
        // A chosen language without a Description throws rather than giving an empty string.
        return need(chosen, QStringLiteral("Description")).text();
    });
}

void cJob::SetType(const QString &pData)
{
    Com::trail(u" cJob.SetType() ", [&] { setText(m_job, QStringLiteral("Definition/Type"), pData); });
}

void cJob::SetSubType(const QString &pData)
{
    Com::trail(u" cJob.SetSubType() ", [&] { setText(m_job, QStringLiteral("Definition/SubType"), pData); });
}

void cJob::SetExecutionEngine(const QString &pData)
{
    Com::trail(u" cJob.SetExecutionEngine() ",
               [&] { setText(m_job, QStringLiteral("Definition/ExecutionEngine"), pData); });
}

// Not trailed and unchecked: gives a null node until SetJobNodeXML has run.
Xml::Node cJob::GetJobNodeXML() const
{
    return m_job;
}

Xml::Node cJob::GetSchedule() const
{
    // Absence is not an error here: a missing Schedule comes back as a null node.
    return Com::trail(u" cJob.GetSchedule() ", [&] { return wrapped(m_job).selectSingleNode(QStringLiteral("Schedule")); });
}

Xml::Node cJob::GetProperties() const
{
    return Com::trail(u" cJob.GetProperties() ",
                      [&] { return wrapped(m_job).selectSingleNode(QStringLiteral("Definition/Properties")); });
}

Xml::Node cJob::GetFreeDefinition() const
{
    return Com::trail(u" cJob.GetFreeDefinition() ",
                      [&] { return wrapped(m_job).selectSingleNode(QStringLiteral("FreeDefinition")); });
}

QString cJob::GetType() const
{
    // Unlike the node getters, a missing Type throws; the text is trimmed of blanks.
    return Com::trail(u" cJob.GetType() ", [&] { return Com::vbTrim(need(m_job, QStringLiteral("Definition/Type")).text()); });
}

QString cJob::GetSubType() const
{
    return Com::trail(u" cJob.GetSubType() ",
                      [&] { return Com::vbTrim(need(m_job, QStringLiteral("Definition/SubType")).text()); });
}

Xml::Node cJob::GetDocumentation()
{
    return Com::trail(u" cJob.GetDocumentation() ", [&] {
        const QString path = QStringLiteral("Documentation");
        Xml::Node documentation = wrapped(m_job).selectSingleNode(path);
        if (documentation)
            return documentation;
        QString documentationName = path;
        QString languagesName = QStringLiteral("Languages");
        // Documentation and Languages are made by GetNewNode, outside the job, and only a deep
        // copy joins it.
        Xml::Node made = General::GetNewNode(static_cast<qint32>(Xml::NodeType::Element), documentationName);
        const Xml::Node languages = General::GetNewNode(static_cast<qint32>(Xml::NodeType::Element), languagesName);
        made.appendChild(languages.cloneNode(true));
        m_job.appendChild(made.cloneNode(true));
        // Selected again because the node now in the job is the clone, not `made`; returning
        // `made` would hand back a detached copy.
        return m_job.selectSingleNode(path);
    });
}

void cJob::SetDocumentation(const Xml::Node &pNode)
{
    Com::trail(u" cJob.SetDocumentation() ", [&] {
        // Needed before cloneNode, which replace's own null check would come too late to guard.
        if (pNode.isNull())
            throw objectNotSet();
        // Only a copy is inserted, so the caller's node stays where it was.
        replace(m_job, QString(), QStringLiteral("Documentation"), pNode.cloneNode(true));
    });
}

QString cJob::GetExecutionEngine() const
{
    return Com::trail(u" cJob.GetExecutionEngine() ",
                      [&] { return Com::vbTrim(need(m_job, QStringLiteral("Definition/ExecutionEngine")).text()); });
}

void cJob::SetJobNodeXML(const Xml::Node &pJobXML)
{
    m_job = pJobXML;
}

void cJob::SetSchedule(const Xml::Node &pSchXML)
{
    Com::trail(u" cJob.SetSchedule() ", [&] { replace(m_job, QString(), QStringLiteral("Schedule"), pSchXML); });
}

void cJob::SetProperties(const Xml::Node &pPropXML)
{
    // Definition must already exist, or need throws before anything changes.
    Com::trail(u" cJob.SetProperties() ",
               [&] { replace(m_job, QStringLiteral("Definition"), QStringLiteral("Properties"), pPropXML); });
}

void cJob::SetFreeDefinition(const Xml::Node &pFreeXML)
{
    Com::trail(u" cJob.SetFreeDefinition() ",
               [&] { replace(m_job, QString(), QStringLiteral("FreeDefinition"), pFreeXML); });
}

} // namespace Controls
