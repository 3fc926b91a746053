#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Ilbrand {

// The colours of one skin, read from the root element of a skin file that cSettings::GetSkin
// hands over. Each getter gives a colour value with red in the low byte, or -1 when the skin
// leaves that colour unset (callers apply a value only when it is 0 or more). Made only by
// cSettings::GetSkin.
class cSkin {
public:
    qint32 GetButtonBackColor() const;
    qint32 GetColorFont() const;
    qint32 GetTitleNetColorFont() const;
    qint32 GetSplitterBackColor() const;
    qint32 GetFormBackColor() const;
    qint32 GetApplicationBackColor() const;
    qint32 GetTabBackColor() const;
    qint32 GetToolbarBackColor() const;
    qint32 GetToolbarColorFont() const;
    // Keeps the element itself; nothing is copied or checked.
    void SetSkinXML(const Xml::Node &pSkinXML);

private:
    qint32 colour(const QString &elementName) const;

    Xml::Node m_skin;
};

} // namespace Ilbrand
