#pragma once

#include "controls/sensor/cEvent.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Tressik {

// The events of one level, wrapped live.
class cEvents {
public:
    // The first event of that name, compared as text (any character, apostrophes too); a
    // cEvent wrapping nothing when there is none.
    std::shared_ptr<cEvent> GetEvent(const QString &pEvent) const;
    // One new cEvent per Event, in document order.
    QList<std::shared_ptr<cEvent>> GetEventsAsCollection() const;
    Xml::Node GetEventsXML() const;
    // Takes the element; one without any child node receives the default event "OnReach".
    void SetEventsXML(const Xml::Node &pData);

private:
    Xml::Node m_events;
};

} // namespace Tressik
