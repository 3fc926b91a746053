#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Controls {

// The job element (JobDefinition) that a job control edits, wrapped live: nothing is copied on
// the way in, so every change is a change of the element the control holds. Text values go into
// the element's first child, or into a new CDATA section when it has none. A text member whose
// element is missing raises 91; each member appends its label (" cJob.SetType() ") to the
// source of an error that leaves it.
class cJob {
public:
    // The Description of the description language marked Default "1", else of the first one;
    // not trimmed.
    QString GetDefaultDescription() const;
    void SetType(const QString &pData);
    void SetSubType(const QString &pData);
    void SetExecutionEngine(const QString &pData);
    Xml::Node GetJobNodeXML() const;
    // The live Schedule, Definition/Properties and FreeDefinition; nothing when absent.
    Xml::Node GetSchedule() const;
    Xml::Node GetProperties() const;
    Xml::Node GetFreeDefinition() const;
    // Trimmed of blanks.
    QString GetType() const;
    QString GetSubType() const;
    // The live Documentation, made first (holding an empty Languages, as the last child) when
    // the job has none.
    Xml::Node GetDocumentation();
    // Puts a copy of the element in place of the job's Documentation, as its last child.
    void SetDocumentation(const Xml::Node &pNode);
    QString GetExecutionEngine() const;
    // Takes the element itself as the job (no copy, no check).
    void SetJobNodeXML(const Xml::Node &pJobXML);
    // Put the given element itself (it moves) in place of the old one, as the last child of its
    // parent (the job; Definition for the properties).
    void SetSchedule(const Xml::Node &pSchXML);
    void SetProperties(const Xml::Node &pPropXML);
    void SetFreeDefinition(const Xml::Node &pFreeXML);

private:
    Xml::Node m_job;
};

} // namespace Controls
