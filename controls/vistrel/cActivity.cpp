/*
 * Reads and writes the fields of one Activity element held in m_activity. Every accessor finds its
 * element through Values::required, so a missing element throws instead of reading as empty.
 * Create or SetActivityXML must run before any accessor. Flags are written as "1" or "0" and read
 * back by rounding the trimmed text.
 */
#include "controls/vistrel/cActivity.h"

#include "controls/common/General.h"
#include "controls/vistrel/Values.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"

namespace Wrenfal {

void cActivity::Create(const QString &gPathData)
{
    Com::trail(u" cActivity.Create() ", [&] {
        // The template is deep-cloned, so later edits go to the copy and not to the node
        // GetPattern returned.
        m_activity = Controls::General::GetPattern(QStringLiteral("Activity"), gPathData).cloneNode(true);
    });
}

Xml::Node cActivity::GetActivityXML() const
{
    return m_activity;
}

void cActivity::SetActivityXML(const Xml::Node &pNodo)
{
    m_activity = pNodo;
}

Xml::Node cActivity::child(const QString &path) const
{
    return Values::required(m_activity, path);
}

void cActivity::setActId(qint32 pData)
{
    child(QStringLiteral("ActId")).setText(QString::number(pData));
}

qint32 cActivity::ActId() const
{
    return Com::cvLong(child(QStringLiteral("ActId")).text(), QStringLiteral("Wrenfal"));
}

void cActivity::setActType(const QString &pData)
{
    child(QStringLiteral("ActType")).setText(pData);
}

QString cActivity::ActType() const
{
    // ActType and ActDescription come back trimmed, while their setters store the text exactly as
    // given.
    return Values::trimmed(child(QStringLiteral("ActType")).text());
}

void cActivity::setActDescription(const QString &pData)
{
    newDescription().setText(pData);
}

void cActivity::setActDescriptionOf(const Xml::Node &pText)
{
    newDescription().setTextOf(pText);
}

Xml::Node cActivity::newDescription()
{
    Xml::Node description = child(QStringLiteral("ActDescription"));
    // Only the first child is removed, and the empty CDATA section is appended after anything
    // left. For a description holding one text node, the result is the empty section alone, which
    // the caller then fills.
    if (description.hasChildNodes())
        description.removeChild(description.firstChild());
    return description.appendChild(description.ownerDocument().createCDATASection(QString()));
}

QString cActivity::ActDescription() const
{
    return Values::trimmed(child(QStringLiteral("ActDescription")).text());
}

void cActivity::setTraceTime(bool pData)
{
    Values::writeFlag(child(QStringLiteral("Control/TraceTime")), pData);
}

void cActivity::setActivityTime(bool pData)
{
    Values::writeFlag(child(QStringLiteral("Control/ActivityTime")), pData);
}

void cActivity::setCountInstanceActivity(bool pData)
{
    Values::writeFlag(child(QStringLiteral("Control/CountInstanceActivity")), pData);
}

bool cActivity::TraceTime() const
{
    // A stored "1" or " 1 " reads true, while "0.5" reads false because it rounds to even 0.
    return Values::roundedFlag(child(QStringLiteral("Control/TraceTime")).text());
}

bool cActivity::ActivityTime() const
{
    return Values::roundedFlag(child(QStringLiteral("Control/ActivityTime")).text());
}

bool cActivity::CountInstanceActivity() const
{
    return Values::roundedFlag(child(QStringLiteral("Control/CountInstanceActivity")).text());
}

} // namespace Wrenfal
