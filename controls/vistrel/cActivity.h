#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Wrenfal {

// One controlled activity of a control panel: an Activity element (ActId, ActType,
// ActDescription in a CDATA section, Control/TraceTime|ActivityTime|CountInstanceActivity),
// wrapped live. Flags are written "1"/"0"; an element the member needs and the activity lacks
// raises 91.
class cActivity {
public:
    // Wraps a copy of the root of the template "Activity" of the folder.
    void Create(const QString &gPathData);
    Xml::Node GetActivityXML() const;
    void SetActivityXML(const Xml::Node &pNodo);
    void setActId(qint32 pData);
    // 13 when the text is no number.
    qint32 ActId() const;
    void setActType(const QString &pData);
    QString ActType() const;
    void setActDescription(const QString &pData);
    // setActDescription with the text of a node as it is stored: a long text is not converted.
    void setActDescriptionOf(const Xml::Node &pText);
    QString ActDescription() const;
    void setTraceTime(bool pData);
    void setActivityTime(bool pData);
    void setCountInstanceActivity(bool pData);
    bool TraceTime() const;
    bool ActivityTime() const;
    bool CountInstanceActivity() const;

private:
    Xml::Node child(const QString &path) const;
    // The first child of ActDescription replaced by an empty CDATA section, which it returns.
    Xml::Node newDescription();

    Xml::Node m_activity;
};

} // namespace Wrenfal
