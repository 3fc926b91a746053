#pragma once

#include "platform/xml/Dom.h"

#include <QString>

namespace Pindrel {

// One field of the cube (a result column of the query): the live `Field` element with its
// Name, Caption, FooterCaption, Type (area), FooterType, AgregationType and Order. Texts go into
// the child's first node (a new CDATA section when it has none); numbers are the child's whole
// text. A missing child raises 91, a number that is no number 13; each member appends its label.
class cField {
public:
    // A copy of the root of the template "Field" of the job type's folder.
    void Create(const QString &gPathData);
    qint32 GetAgregationType() const;
    QString GetCaption() const;
    Xml::Node GetFieldXML() const;
    QString GetFooterCaption() const;
    qint32 GetFooterType() const;
    QString GetName() const;
    qint32 GetOrder() const;
    qint32 GetType() const;
    void SetCaption(const QString &pData);
    // Wraps the element itself.
    void SetFieldXML(const Xml::Node &pNodoXML);
    void SetFooterCaption(const QString &pData);
    void SetName(const QString &pData);
    void SetType(qint32 pType);
    void SetFooterType(qint32 pType);
    void SetAgregationType(qint32 pType);
    void SetOrder(qint32 pOrder);

private:
    Xml::Node m_field;
};

} // namespace Pindrel
