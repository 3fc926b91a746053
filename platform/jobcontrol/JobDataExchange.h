#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace JobControl {

// The data-exchange text that carries a job between the designer's job window and its job
// control. The host fills one and hands over its text; the control loads that text into its own,
// reads the values, and answers with the text of its root after replacing the job:
//     <DataExchange><JobFromFile>1</JobFromFile><Language>ENG</Language><PathData>…</PathData>
//     <PathApplication>…</PathApplication><PathFunctions>…</PathFunctions>
//     <FunctionsExeName>…</FunctionsExeName><FunctionsAppId>0</FunctionsAppId>
//     <FreeDefinition><JobDefinition>…</JobDefinition></FreeDefinition></DataExchange>
// in one line, without declaration or indentation, so that the text ends exactly with
// "</FreeDefinition></DataExchange>". Every value set comes back from its getter after the text
// is loaded again. FreeDefinition is found by name, also when an element follows it.
class JobDataExchange {
public:
    // An empty exchange, as after Create("").
    JobDataExchange();

    // Starts a new exchange: every value empty (numbers 0), PathData the given folder and an
    // empty FreeDefinition. The host's first call.
    void Create(const QString &pPathDataExchange);
    // 1 when the job was loaded from a file, 0 for a new job.
    void SetJobFromFile(qint32 pJobFromFile);
    void SetLanguage(const QString &pLanguage);
    void SetPathData(const QString &pPathData);
    void SetPathApplication(const QString &pPathApplication);
    void SetPathFunctions(const QString &pPathFunctions);
    void SetFunctionsExeName(const QString &pFunctionsExeName);
    void SetFunctionsAppId(qint32 pFunctionsAppId);

    // Loads a whole exchange text. A text that does not parse raises the parser's code with
    // "DOM : " and its reason; one whose root is not DataExchange or that has no FreeDefinition
    // raises 5. Either way the exchange stays as it was.
    void SetDataExchangeXML(const QString &pDataExchangeXML);
    // Takes a whole exchange as a root element, with the same checks and errors as its text:
    // the element itself (with its document when it is that document's root), no copy.
    void SetDataExchangeXML(const Xml::Node &pDataExchange);
    // The FreeDefinition wrapper (live), holding the job element JobDefinition.
    Xml::Node GetFreeDefinition() const;
    QString GetPathData() const;
    QString GetLanguage() const;
    // 0 when the value is missing or empty; 13 when it is no number.
    qint32 GetJobFromFile() const;
    // Takes the given FreeDefinition element itself (moved from wherever it is) as the wrapper,
    // in place of the old one, as the root's last child. 91 for nothing, 5 for an element of
    // another name; the exchange is then unchanged.
    void SetFreeDefinition(const Xml::Node &pFreeDefinition);
    // The root element DataExchange (live); its xml() is the exchange text.
    Xml::Node GetDataExchangeXML() const;
    // The exchange text with the given job element inside its FreeDefinition, which must be
    // empty: the same text as after wrapping a copy of the job and setting it, without the copy.
    QString TextWithJob(const Xml::Node &pJobDefinition) const;
    // Puts a copy of the given job element into the FreeDefinition, which must be empty: the
    // exchange then holds what TextWithJob's text loads to.
    void SetJobCopy(const Xml::Node &pJobDefinition);

    QString GetPathApplication() const;
    QString GetPathFunctions() const;
    QString GetFunctionsExeName() const;
    qint32 GetFunctionsAppId() const;

private:
    QString value(const QString &name) const;
    qint32 number(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    Xml::Node root() const;

    Xml::Document m_document;
};

} // namespace JobControl
