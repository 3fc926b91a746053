/*
 * Wraps one field element and reads or writes its named children through ElementValues, each call
 * running inside Com::trail under the member's label. Create replaces the element with a deep copy
 * of the "Field" pattern of the data folder. SetFieldXML takes a given node as it is, so every
 * setter afterwards writes into whatever document that node belongs to. cFields hands out cField
 * objects built that way over its own children.
 */
#include "controls/analysis/cField.h"

#include "controls/analysis/ElementValues.h"
#include "controls/common/General.h"
#include "platform/com/Trail.h"

namespace Pindrel {

namespace Values = ElementValues;

void cField::Create(const QString &gPathData)
{
    Com::trail(u" cField.Create() ", [&] {
        // The deep clone keeps this field's later edits off the pattern's own node.
        m_field = Controls::General::GetPattern(QStringLiteral("Field"), gPathData).cloneNode(true);
    });
}

qint32 cField::GetAgregationType() const
{
    // Com::trail passes the lambda's result through, so the getters answer whatever ElementValues
    // reads.
    return Com::trail(u" cField.GetAgregationType() ",
                      [&] { return Values::number(m_field, QStringLiteral("AgregationType")); });
}

QString cField::GetCaption() const
{
    return Com::trail(u" cField.GetCaption() ", [&] { return Values::text(m_field, QStringLiteral("Caption")); });
}

Xml::Node cField::GetFieldXML() const
{
    // Not wrapped in a trail and not copied: the caller gets this field's own node, which is why
    // cFields::AddField clones it before inserting.
    return m_field;
}

QString cField::GetFooterCaption() const
{
    return Com::trail(u" cField.GetFooterCaption() ",
                      [&] { return Values::text(m_field, QStringLiteral("FooterCaption")); });
}

qint32 cField::GetFooterType() const
{
    return Com::trail(u" cField.GetFooterType() ",
                      [&] { return Values::number(m_field, QStringLiteral("FooterType")); });
}

QString cField::GetName() const
{
    return Com::trail(u" cField.GetName() ", [&] { return Values::text(m_field, QStringLiteral("Name")); });
}

qint32 cField::GetOrder() const
{
    return Com::trail(u" cField.GetOrder() ", [&] { return Values::number(m_field, QStringLiteral("Order")); });
}

qint32 cField::GetType() const
{
    return Com::trail(u" cField.GetType() ", [&] { return Values::number(m_field, QStringLiteral("Type")); });
}

void cField::SetCaption(const QString &pData)
{
    Com::trail(u" cField.SetCaption() ", [&] { Values::setString(m_field, QStringLiteral("Caption"), pData); });
}

void cField::SetFieldXML(const Xml::Node &pNodoXML)
{
    // A null node is accepted here; cFields::AddField is where a field without an element is
    // refused.
    m_field = pNodoXML;
}

void cField::SetFooterCaption(const QString &pData)
{
    Com::trail(u" cField.SetFooterCaption() ",
               [&] { Values::setString(m_field, QStringLiteral("FooterCaption"), pData); });
}

void cField::SetName(const QString &pData)
{
    Com::trail(u" cField.SetName() ", [&] { Values::setString(m_field, QStringLiteral("Name"), pData); });
}

void cField::SetType(qint32 pType)
{
    Com::trail(u" cField.SetType() ", [&] { Values::setNumber(m_field, QStringLiteral("Type"), pType); });
}

void cField::SetFooterType(qint32 pType)
{
    Com::trail(u" cField.SetFooterType() ",
               [&] { Values::setNumber(m_field, QStringLiteral("FooterType"), pType); });
}

void cField::SetAgregationType(qint32 pType)
{
    Com::trail(u" cField.SetAgregationType() ",
               [&] { Values::setNumber(m_field, QStringLiteral("AgregationType"), pType); });
}

void cField::SetOrder(qint32 pOrder)
{
    Com::trail(u" cField.SetOrder() ", [&] { Values::setNumber(m_field, QStringLiteral("Order"), pOrder); });
}

} // namespace Pindrel
