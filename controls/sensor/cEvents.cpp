/*
 * Wraps the Events element of a level. Lookups walk its Event children, and taking in an empty
 * element fills it with a default OnReach event whose language is VBScript and whose code comes
 * from defaultEventScript. Every call goes through Com::trail under its own label.
 */
#include "controls/sensor/cEvents.h"

#include "controls/sensor/SensorNodes.h"
#include "platform/com/Trail.h"

namespace Tressik {

using namespace SensorNodes;

namespace {

// An element holding one CDATA section with the text.
Xml::Node textElement(const QString &name, const QString &text)
{
    Xml::Node element = newElement(name);
    // The text sits in a CDATA section, so script characters such as < and & need no escaping in
    // the stored XML.
    element.appendChild(newCData(text).cloneNode(true));
    return element;
}

} // namespace

std::shared_ptr<cEvent> cEvents::GetEvent(const QString &pEvent) const
{
    return Com::trail(u" cEvents.GetEvent() ", [&] {
        auto event = std::make_shared<cEvent>();
        for (const Xml::Node &candidate : required(m_events, QStringLiteral(".")).selectNodes(QStringLiteral("Event"))) {
            const Xml::Node name = candidate.selectSingleNode(QStringLiteral("Name"));
            // An Event without a Name child is skipped; the first name that matches wins.
            if (!name.isNull() && name.text() == pEvent) {
                event->SetEventXML(candidate);
                break;
            }
        }
        return event;
    });
}

QList<std::shared_ptr<cEvent>> cEvents::GetEventsAsCollection() const
{
    return Com::trail(u" cEvents.GetEventsAsCollection() ", [&] {
        QList<std::shared_ptr<cEvent>> events;
        for (const Xml::Node &node : required(m_events, QStringLiteral(".")).selectNodes(QStringLiteral("Event"))) {
            auto event = std::make_shared<cEvent>();
            event->SetEventXML(node);
            events.append(event);
        }
        return events;
    });
}

Xml::Node cEvents::GetEventsXML() const
{
    return m_events;
}

void cEvents::SetEventsXML(const Xml::Node &pData)
{
    Com::trail(u" cEvents.SetEventsXML() ", [&] {
        m_events = pData;
        // Any child node counts, a text node too, so only a truly empty element gets the default.
        if (required(m_events, QStringLiteral(".")).hasChildNodes())
            return;
        Xml::Node event = newElement(QStringLiteral("Event"));
        event.appendChild(textElement(QStringLiteral("Name"), QStringLiteral("OnReach")));
        Xml::Node script = newElement(QStringLiteral("Script"));
        script.appendChild(textElement(QStringLiteral("Language"), QStringLiteral("VBScript")));
        script.appendChild(textElement(QStringLiteral("EvalCode"), defaultEventScript()));
        event.appendChild(script);
        m_events.appendChild(event.cloneNode(true));
    });
}

} // namespace Tressik
