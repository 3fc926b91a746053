/*
 * Wraps one Event element of a level and reads or writes its Name, Script/Language and
 * Script/EvalCode children through the SensorNodes helpers, each call passed through Com::trail.
 * SetEventXML only stores the node, without checks. A cEvent that cEvents::GetEvent builds for an
 * absent name therefore keeps its default node.
 */
#include "controls/sensor/cEvent.h"

#include "controls/sensor/SensorNodes.h"
#include "platform/com/Trail.h"

namespace Tressik {

using namespace SensorNodes;

void cEvent::SetEventXML(const Xml::Node &pData)
{
    m_event = pData;
}

Xml::Node cEvent::GetEventXML() const
{
    return m_event;
}

QString cEvent::GetName() const
{
    return Com::trail(u" cEvent.GetName() ", [&] { return readText(m_event, QStringLiteral("Name")); });
}

QString cEvent::GetEvalCode() const
{
    return Com::trail(u" cEvent.GetEvalCode() ", [&] { return readText(m_event, QStringLiteral("Script/EvalCode")); });
}

void cEvent::SetEvalCode(const QString &pData)
{
    Com::trail(u" cEvent.SetEvalCode() ", [&] { writeText(m_event, QStringLiteral("Script/EvalCode"), pData); });
}

QString cEvent::GetLanguage() const
{
    return Com::trail(u" cEvent.GetLanguage() ", [&] { return readText(m_event, QStringLiteral("Script/Language")); });
}

void cEvent::SetLanguage(const QString &pData)
{
    Com::trail(u" cEvent.SetLanguage() ", [&] { writeText(m_event, QStringLiteral("Script/Language"), pData); });
}

} // namespace Tressik
