/*
 * Wraps one EvalData element and reads or writes its Type, Script/Language, Script/EvalCode and
 * ReferenceValue children through the SensorNodes helpers, each call passed through Com::trail
 * under its own label. Taking in an element, by Create or SetEvalDataXML, ends in MakeCollections,
 * which builds a fresh cEvents over the element's Events child. A cEvents pointer taken before
 * that keeps wrapping the earlier Events.
 */
#include "controls/sensor/cEvalData.h"

#include "controls/sensor/SensorNodes.h"
#include "platform/com/Trail.h"

namespace Tressik {

using namespace SensorNodes;

void cEvalData::Create()
{
    Com::trail(u" cEvalData.Create() ", [&] {
        Xml::Node level = newElement(QStringLiteral("EvalData"));
        level.appendChild(newElement(QStringLiteral("Type")));
        Xml::Node script = newElement(QStringLiteral("Script"));
        script.appendChild(newElement(QStringLiteral("Language")));
        script.appendChild(newElement(QStringLiteral("EvalCode")));
        level.appendChild(script);
        level.appendChild(newElement(QStringLiteral("Events")));
        Xml::Node reference = newElement(QStringLiteral("ReferenceValue"));
        reference.setText(QStringLiteral("0"));
        level.appendChild(reference);
        // The deep clone becomes the level, and its Events child is still empty, so
        // MakeCollections has cEvents add the default OnReach event to it.
        m_evalData = level.cloneNode(true);
        MakeCollections();
    });
}

QString cEvalData::GetEvalCode() const
{
    return Com::trail(u" cEvalData.GetEvalCode() ", [&] { return readText(m_evalData, QStringLiteral("Script/EvalCode")); });
}

double cEvalData::GetReferenceValue() const
{
    return Com::trail(u" cEvalData.GetReferenceValue() ",
                      [&] { return readDecimal(required(m_evalData, QStringLiteral("ReferenceValue")).text()); });
}

void cEvalData::SetReferenceValue(double pData)
{
    // The value is stored as the text decimalText gives, and GetReferenceValue parses it back with
    // readDecimal.
    Com::trail(u" cEvalData.SetReferenceValue() ",
               [&] { required(m_evalData, QStringLiteral("ReferenceValue")).setText(decimalText(pData)); });
}

Xml::Node cEvalData::GetEvalDataXML() const
{
    return m_evalData;
}

QString cEvalData::GetLanguage() const
{
    return Com::trail(u" cEvalData.GetLanguage() ", [&] { return readText(m_evalData, QStringLiteral("Script/Language")); });
}

qint32 cEvalData::GetType() const
{
    return Com::trail(u" cEvalData.GetType() ", [&] { return readNumber(m_evalData, QStringLiteral("Type"), 0); });
}

void cEvalData::SetEvalCode(const QString &pData)
{
    Com::trail(u" cEvalData.SetEvalCode() ", [&] { writeText(m_evalData, QStringLiteral("Script/EvalCode"), pData); });
}

void cEvalData::SetEvalDataXML(const Xml::Node &pData)
{
    Com::trail(u" cEvalData.SetEvalDataXML() ", [&] {
        m_evalData = pData;
        // Runs after the assignment because it reads Events from the new element.
        MakeCollections();
    });
}

void cEvalData::SetLanguage(const QString &pData)
{
    Com::trail(u" cEvalData.SetLanguage() ", [&] { writeText(m_evalData, QStringLiteral("Script/Language"), pData); });
}

void cEvalData::SetType(qint32 pData)
{
    Com::trail(u" cEvalData.SetType() ", [&] { writeNumber(m_evalData, QStringLiteral("Type"), pData); });
}

void cEvalData::MakeCollections()
{
    Com::trail(u" cEvalData.MakeCollections() ", [&] {
        auto events = std::make_shared<cEvents>();
        events->SetEventsXML(required(m_evalData, QStringLiteral("Events")));
        // Assigned only once SetEventsXML has returned, so a failure there leaves the previous
        // events in place.
        m_oEvents = events;
    });
}

} // namespace Tressik
