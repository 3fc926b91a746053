#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Olmeret {

// The properties definition of a job (`Definition/Properties`) or a catalog (`Properties`):
// author, category, comments, process server and one description per description language.
// The model wraps one live element; every change is a change of that element. Each member
// raises its errors with its label appended to the source; a missing element is 91.
class cProperties {
public:
    // Every language's Default becomes "0" (91, with nothing changed, at a language without Default).
    void ClearDefaultLanguage();
    // A new definition from the templates "Properties" and "Language" of `pPathPatterns`, with one
    // language per entry of `pLanguages` (the settings' Languages) in that order, marked "1" when
    // the entry's Default reads as the number 1. A failure leaves the wrapped element as it was.
    void Create(const QString &pPathPatterns, const Xml::Node &pLanguages);
    QString GetAuthor() const;
    QString GetCategory() const;
    QString GetComments() const;
    QString GetProcessServer() const;
    // The live Description element, or nothing.
    Xml::Node GetDescription() const;
    // That language's description; "" when the language has no entry.
    QString GetDescriptionInLanguage(const QString &pLanguage) const;
    // The wrapped element itself.
    Xml::Node GetPropertiesXML() const;
    // The text setters write into the element's first child, or a new CDATA section; untrimmed.
    void SetAuthor(const QString &pData);
    void SetCategory(const QString &pData);
    void SetComments(const QString &pData);
    void SetProcessServer(const QString &pData);
    // A deep copy of the node takes the place of Description, as the last child.
    void SetDescription(const Xml::Node &pNode);
    // 91 when the language has no entry.
    void SetDescriptionInLanguage(const QString &pLanguage, const QString &pDescription);
    // Marks that language "1"; the others keep their marks; an unknown id changes nothing.
    void SetLanguageAsDefault(const QString &pLanguage);
    // Wraps the node itself and adds an empty ProcessServer as its last child when it has none.
    void SetPropertiesXML(const Xml::Node &pNode);

private:
    Xml::Node languages() const;

    Xml::Node m_Node;
};

} // namespace Olmeret
