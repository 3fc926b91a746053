#pragma once

#include "controls/analysis/cFields.h"
#include "platform/xml/Dom.h"

#include <QString>
#include <memory>

namespace Pindrel {

// The analysis definition of a job: the live `Analyze` element (connection string, query,
// screen styles and colours, version, fields, a copy of the job's properties, status). Getters
// read the element as it is now and setters change it in place. A style or colour section that
// names no element reads 0 and ignores writes. A missing element raises 91 (setters never make
// one; MakeCollections adds a missing Version), a Long that is no number 13 (Status reads 0
// instead). Each member appends its label to the source of an error that leaves it.
class cCube {
public:
    const std::shared_ptr<cFields> &oFields() const { return m_oFields; }
    void setOFields(std::shared_ptr<cFields> fields) { m_oFields = std::move(fields); }

    QString GetCnnString() const;
    QString GetQuery() const;
    // 0 Column, 1 Line, 2 Cursor, 3 Grid.
    qint32 GetStyle(qint32 pSeccion) const;
    QString GetVersion() const;
    void SetStyle(qint32 pSeccion, qint32 pValue);
    // Fore: 0 ForeColor, 1 GridForeColor, 2 FieldForeColor, 3 HeaderForeColor, 4 TotalForeColor.
    void SetForeColor(qint32 pSeccion, qint32 pColor);
    // Back: 0 BackColor, 2 FieldBackColor, 3 HeaderBackColor, 4 TotalBackColor (no 1).
    void SetBackColor(qint32 pSeccion, qint32 pColor);
    qint32 GetForeColor(qint32 pSeccion) const;
    qint32 GetBackColor(qint32 pSeccion) const;
    void SetQuery(const QString &pData);
    // The connection string in plain form: the job file and the engine that runs it read it so.
    void SetCnnString(const QString &pData);
    // A copy of the root of the template "Pindrel" of the job type's folder.
    void Create(const QString &gPathData);
    // The live Properties, or nothing.
    Xml::Node GetProperties() const;
    Xml::Node GetCubeXML() const;
    // The Status as a number; 0 for text that is no number.
    qint32 GetStatus() const;
    // A copy of the element replaces Properties, as the last child.
    void SetProperties(const Xml::Node &pData);
    // Wraps the element itself (a loaded job's Analyze).
    void SetCubeXML(const Xml::Node &pData);
    void SetStatus(qint32 pData);
    void SetVersion(const QString &Value);

private:
    void MakeCollections();

    std::shared_ptr<cFields> m_oFields;
    Xml::Node m_cube;
};

} // namespace Pindrel
