#pragma once

#include "controls/sensor/cEvalData.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Tressik {

// The sensor of a script-sensor job (the Sensor element of its free definition), wrapped live:
// nothing is copied on the way in. A member whose element is missing raises 91; each member
// appends its label (" cSensor.Create() ") to an error that leaves it.
class cSensor {
public:
    QString GetEvalCode() const;
    QString GetLanguage() const;
    void SetLanguage(const QString &pData);
    void SetEvalCode(const QString &pData);
    // A new sensor: a copy of the root of the template "Tressik" in that folder, with the
    // default general script in VBScript.
    void Create(const QString &pPath);
    // The level whose Type text is the decimal text of pWho, or nothing.
    std::shared_ptr<cEvalData> GetEvalData(qint32 pWho) const;
    // The level of that type is replaced by a copy of pNodo, appended last.
    void UpdateEvalData(qint32 pWho, const Xml::Node &pNodo);
    qint32 GetEvaluation() const;
    Xml::Node GetProperties() const;
    Xml::Node GetSensorXML() const;
    qint32 GetStatus() const;
    qint32 GetMarquee() const;
    qint32 GetNumeric() const;
    // 1 when the text is no number.
    qint32 GetPersistenceQuantity() const;
    qint32 GetPersistenceUnitTime() const;
    void SetEvaluation(qint32 pData);
    // A copy of pData replaces the Properties, as the last child.
    void SetProperties(const Xml::Node &pData);
    // Takes the element; one without DataPersistence gets it (Quantity 1, UnitTime 0), last.
    void SetSensorXML(const Xml::Node &pData);
    void SetStatus(qint32 pData);
    void SetMarquee(qint32 pData);
    void SetNumeric(qint32 pData);
    void SetPersistenceQuantity(qint32 pData);
    void SetPersistenceUnitTime(qint32 pData);

private:
    // The EvalData of that type (its Type text compared in code), or nothing.
    Xml::Node level(qint32 pWho) const;

    Xml::Node m_sensor;
};

} // namespace Tressik
