#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Castowe {

// One entry of the job types list (Castowe.cJobDisk): a Job element with Type, InterfaceType,
// AppId, Description, ExeName (the job control's ProgID), Path (its folder) and JobIcon.
class cJobDisk {
public:
    Xml::Node Create();
    qint32 GetAppId() const;
    QString GetDescription() const;
    QString GetExeName() const;
    QString GetInterfaceType() const;
    QString GetPath() const;
    // The only trimmed text of the entry.
    QString GetIco() const;
    QString GetType() const;
    Xml::Node GetXMLNode() const;
    void SetJobXML(const Xml::Node &pJobXML);

private:
    Xml::Node m_element;
};

} // namespace Castowe
