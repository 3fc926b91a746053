/*
 * Wraps one Sensor element. Scalar fields are read with readNumber and a default (1 for
 * DataPersistence/Quantity, 0 otherwise) and written with writeNumber, while the script fields go
 * through readText and writeText. Levels live as EvalData children of EvaluationData/Values and
 * are found by the text of their Type. A sensor is taken in by Create, from a template, or by
 * SetSensorXML, which adds DataPersistence when it is missing. The other members read that
 * element, so one of the two comes first.
 */
#include "controls/sensor/cSensor.h"

#include "controls/common/General.h"
#include "controls/sensor/SensorNodes.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

namespace Tressik {

using namespace SensorNodes;

namespace {

// Shared by level and UpdateEvalData, so lookup and replacement use the same parent.
const QString ValuesPath = QStringLiteral("EvaluationData/Values");

} // namespace

QString cSensor::GetEvalCode() const
{
    return Com::trail(u" cSensor.GetEvalCode() ", [&] { return readText(m_sensor, QStringLiteral("Script/EvalCode")); });
}

QString cSensor::GetLanguage() const
{
    return Com::trail(u" cSensor.GetLanguage() ", [&] { return readText(m_sensor, QStringLiteral("Script/Language")); });
}

void cSensor::SetLanguage(const QString &pData)
{
    Com::trail(u" cSensor.SetLanguage() ", [&] { writeText(m_sensor, QStringLiteral("Script/Language"), pData); });
}

void cSensor::SetEvalCode(const QString &pData)
{
    Com::trail(u" cSensor.SetEvalCode() ", [&] { writeText(m_sensor, QStringLiteral("Script/EvalCode"), pData); });
}

void cSensor::Create(const QString &pPath)
{
    Com::trail(u" cSensor.Create() ", [&] {
        const Xml::Node root = Controls::General::GetPattern(QStringLiteral("Tressik"), pPath);
        // A template whose root is not a Sensor element raises ErrObjectNotSet, naming the
        // template file.
        if (root.nodeName() != QLatin1String("Sensor"))
            throw Com::ComError(Com::ErrObjectNotSet,
                                QStringLiteral("The template \"%1\" holds no Sensor element.")
                                    .arg(Controls::General::GetValidPath(pPath + QStringLiteral("/Tressik.xml"))));
        // A deep clone, so later writes leave the template's tree alone; unlike SetSensorXML,
        // Create adds no DataPersistence.
        m_sensor = root.cloneNode(true);
        SetEvalCode(defaultScript());
        SetLanguage(QStringLiteral("VBScript"));
    });
}

Xml::Node cSensor::level(qint32 pWho) const
{
    // Types are compared as text: level 2 matches Type "2" but not "02" or " 2", and the first
    // match wins.
    const QString type = QString::number(pWho);
    for (const Xml::Node &candidate : required(m_sensor, ValuesPath).selectNodes(QStringLiteral("EvalData"))) {
        const Xml::Node typeNode = candidate.selectSingleNode(QStringLiteral("Type"));
        if (!typeNode.isNull() && typeNode.text() == type)
            return candidate;
    }
    return {};
}

std::shared_ptr<cEvalData> cSensor::GetEvalData(qint32 pWho) const
{
    return Com::trail(u" cSensor.GetEvalData() ", [&]() -> std::shared_ptr<cEvalData> {
        const Xml::Node found = level(pWho);
        // An absent level yields nullptr, unlike cEvents::GetEvent, which returns a cEvent
        // wrapping nothing.
        if (found.isNull())
            return nullptr;
        auto evalData = std::make_shared<cEvalData>();
        evalData->SetEvalDataXML(found);
        return evalData;
    });
}

void cSensor::UpdateEvalData(qint32 pWho, const Xml::Node &pNodo)
{
    Com::trail(u" cSensor.UpdateEvalData() ", [&] {
        Xml::Node values = required(m_sensor, ValuesPath);
        // pWho picks the level to remove. The Type inside pNodo is not checked, and the new level
        // is appended last, so the order of levels can change.
        const Xml::Node old = level(pWho);
        if (!old.isNull())
            values.removeChild(old);
        // Inserted as a clone, so a cEvalData wrapping either the removed level or the given node
        // does not see the stored level.
        values.appendChild(required(pNodo, QStringLiteral(".")).cloneNode(true));
    });
}

qint32 cSensor::GetEvaluation() const
{
    return Com::trail(u" cSensor.GetEvaluation() ", [&] { return readNumber(m_sensor, QStringLiteral("EvaluationData/Evaluation"), 0); });
}

Xml::Node cSensor::GetProperties() const
{
    // A null node when the sensor holds no Properties.
    return Com::trail(u" cSensor.GetProperties() ",
                      [&] { return required(m_sensor, QStringLiteral(".")).selectSingleNode(QStringLiteral("Properties")); });
}

Xml::Node cSensor::GetSensorXML() const
{
    return m_sensor;
}

qint32 cSensor::GetStatus() const
{
    return Com::trail(u" cSensor.GetStatus() ", [&] { return readNumber(m_sensor, QStringLiteral("Status"), 0); });
}

qint32 cSensor::GetMarquee() const
{
    return Com::trail(u" cSensor.GetMarquee() ", [&] { return readNumber(m_sensor, QStringLiteral("ViewInMarquee"), 0); });
}

qint32 cSensor::GetNumeric() const
{
    return Com::trail(u" cSensor.GetNumeric() ", [&] { return readNumber(m_sensor, QStringLiteral("Quantity"), 0); });
}

qint32 cSensor::GetPersistenceQuantity() const
{
    return Com::trail(u" cSensor.GetPersistenceQuantity() ",
                      [&] { return readNumber(m_sensor, QStringLiteral("DataPersistence/Quantity"), 1); });
}

qint32 cSensor::GetPersistenceUnitTime() const
{
    return Com::trail(u" cSensor.GetPersistenceUnitTime() ",
                      [&] { return readNumber(m_sensor, QStringLiteral("DataPersistence/UnitTime"), 0); });
}

void cSensor::SetEvaluation(qint32 pData)
{
    Com::trail(u" cSensor.SetEvaluation() ", [&] { writeNumber(m_sensor, QStringLiteral("EvaluationData/Evaluation"), pData); });
}

void cSensor::SetProperties(const Xml::Node &pData)
{
    Com::trail(u" cSensor.SetProperties() ", [&] {
        Xml::Node sensor = required(m_sensor, QStringLiteral("."));
        const Xml::Node old = sensor.selectSingleNode(QStringLiteral("Properties"));
        if (!old.isNull())
            sensor.removeChild(old);
        // The given Properties is cloned and goes to the end of the sensor, after the other
        // children.
        sensor.appendChild(required(pData, QStringLiteral(".")).cloneNode(true));
    });
}

void cSensor::SetSensorXML(const Xml::Node &pData)
{
    Com::trail(u" cSensor.SetSensorXML() ", [&] {
        m_sensor = pData;
        Xml::Node sensor = required(m_sensor, QStringLiteral("."));
        // Only a sensor without DataPersistence is changed; an existing one keeps its values.
        if (!sensor.selectSingleNode(QStringLiteral("DataPersistence")).isNull())
            return;
        // The new elements come from the sensor's own document, with Quantity 1 and UnitTime 0,
        // the same values the persistence getters fall back to.
        Xml::Document document = sensor.ownerDocument();
        Xml::Node persistence = document.createElement(QStringLiteral("DataPersistence"));
        Xml::Node quantity = document.createElement(QStringLiteral("Quantity"));
        quantity.setText(QStringLiteral("1"));
        Xml::Node unit = document.createElement(QStringLiteral("UnitTime"));
        unit.setText(QStringLiteral("0"));
        persistence.appendChild(quantity.cloneNode(true));
        persistence.appendChild(unit.cloneNode(true));
        sensor.appendChild(persistence.cloneNode(true));
    });
}

void cSensor::SetStatus(qint32 pData)
{
    Com::trail(u" cSensor.SetStatus() ", [&] { writeNumber(m_sensor, QStringLiteral("Status"), pData); });
}

void cSensor::SetMarquee(qint32 pData)
{
    Com::trail(u" cSensor.SetMarquee() ", [&] { writeNumber(m_sensor, QStringLiteral("ViewInMarquee"), pData); });
}

void cSensor::SetNumeric(qint32 pData)
{
    Com::trail(u" cSensor.SetNumeric() ", [&] { writeNumber(m_sensor, QStringLiteral("Quantity"), pData); });
}

void cSensor::SetPersistenceQuantity(qint32 pData)
{
    Com::trail(u" cSensor.SetPersistenceQuantity() ",
               [&] { writeNumber(m_sensor, QStringLiteral("DataPersistence/Quantity"), pData); });
}

void cSensor::SetPersistenceUnitTime(qint32 pData)
{
    Com::trail(u" cSensor.SetPersistenceUnitTime() ",
               [&] { writeNumber(m_sensor, QStringLiteral("DataPersistence/UnitTime"), pData); });
}

} // namespace Tressik
