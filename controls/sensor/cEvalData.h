#pragma once

#include "controls/sensor/cEvents.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Tressik {

// One evaluation level (EvalData: 2 Danger, 1 Warning, 0 Good), wrapped live.
class cEvalData {
public:
    // The events of the level, rebuilt whenever an element is taken in.
    const std::shared_ptr<cEvents> &oEvents() const { return m_oEvents; }

    // A new, detached level (empty type, script and events; reference value 0), taken in.
    void Create();
    QString GetEvalCode() const;
    // 13 when the stored text is no number.
    double GetReferenceValue() const;
    void SetReferenceValue(double pData);
    Xml::Node GetEvalDataXML() const;
    QString GetLanguage() const;
    qint32 GetType() const;
    void SetEvalCode(const QString &pData);
    void SetEvalDataXML(const Xml::Node &pData);
    void SetLanguage(const QString &pData);
    void SetType(qint32 pData);

private:
    void MakeCollections();

    Xml::Node m_evalData;
    std::shared_ptr<cEvents> m_oEvents;
};

} // namespace Tressik
