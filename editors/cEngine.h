#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Olmeret {

// The editors' entry (ProgID "Olmeret.cEngine"): new properties and schedule definitions, and
// the properties, schedule and documentation editors run on the XML text of one element. The
// class keeps no state: each call reads the settings afresh, works on copies and shows its
// dialog through the installed DialogRunner. An edit returns true with the text replaced by the
// edited element's XML, or false with the text exactly as it was passed; on any error the text
// is unchanged. Errors keep their number and get the member's label appended to the source.
class cEngine {
public:
    // A new, detached properties element with one entry per configured description language.
    Xml::Node GetNewPropertyDefinition();
    // A new, detached schedule element starting now.
    Xml::Node GetNewScheduleDefinition();
    // `pCatalog` edits a catalog's properties (no process server shown).
    bool EditProperties(QString &pPropertyData, bool pCatalog = false);
    bool EditDocumentation(QString &pDocumentation);
    bool EditSchedule(QString &pPropertyData);
};

} // namespace Olmeret
