#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Tressik {

// One event of a level, wrapped live (it may wrap nothing; its members then raise 91).
class cEvent {
public:
    void SetEventXML(const Xml::Node &pData);
    Xml::Node GetEventXML() const;
    QString GetName() const;
    QString GetEvalCode() const;
    void SetEvalCode(const QString &pData);
    QString GetLanguage() const;
    void SetLanguage(const QString &pData);

private:
    Xml::Node m_event;
};

} // namespace Tressik
