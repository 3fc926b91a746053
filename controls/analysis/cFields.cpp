/*
 * Keeps the node of the fields container and lists, finds, adds and removes its "Field" children.
 * The private fields() guards each use against an unset container, fieldElements filters its
 * children down to Field elements, and find matches the text of a child's Name. The public members
 * build on these three inside Com::trail. GetField and GetFieldsAsCollection return cField
 * wrappers over the live child elements, so their setters change the container's document, while
 * AddField inserts a copy.
 */
#include "controls/analysis/cFields.h"

#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

namespace Pindrel {

namespace {

// Compared with nodeName exactly, so text nodes, comments and other elements among the children
// are skipped.
const QString fieldName = QStringLiteral("Field");

} // namespace

Xml::Node cFields::fields() const
{
    // Raised while SetFieldsXML has not given a node; every member except GetFieldsXML and
    // SetFieldsXML reaches the container through here.
    if (m_fields.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return m_fields;
}

QList<Xml::Node> cFields::fieldElements() const
{
    QList<Xml::Node> result;
    for (const Xml::Node &child : fields().childNodes())
        if (child.nodeType() == Xml::NodeType::Element && child.nodeName() == fieldName)
            result.append(child);
    return result;
}

Xml::Node cFields::find(const QString &name) const
{
    for (const Xml::Node &field : fieldElements()) {
        const Xml::Node nameElement = field.selectSingleNode(QStringLiteral("Name"));
        // A Field without a Name child is passed over rather than raising.
        if (nameElement && nameElement.text() == name)
            return field;
    }
    return {};
}

void cFields::AddField(const cField &pField)
{
    Com::trail(u" cFields.AddField() ", [&] {
        const Xml::Node element = pField.GetFieldXML();
        // Refuses a cField that was never created nor given an element.
        if (element.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        fields().appendChild(element.cloneNode(true));
    });
}

bool cFields::ExistField(const QString &pName) const
{
    return Com::trail(u" cFields.ExistField() ", [&] { return !find(pName).isNull(); });
}

std::shared_ptr<cField> cFields::GetField(const QString &pName) const
{
    return Com::trail(u" cFields.GetField() ", [&]() -> std::shared_ptr<cField> {
        const Xml::Node element = find(pName);
        if (element.isNull())
            return nullptr;
        auto field = std::make_shared<cField>();
        field->SetFieldXML(element);
        return field;
    });
}

QList<std::shared_ptr<cField>> cFields::GetFieldsAsCollection(bool pAll, qint32 pWho) const
{
    return Com::trail(u" cFields.GetFieldsAsCollection() ", [&] {
        QList<std::shared_ptr<cField>> all;
        for (const Xml::Node &element : fieldElements()) {
            auto field = std::make_shared<cField>();
            field->SetFieldXML(element);
            all.append(field);
        }
        if (pAll)
            return all;
        QList<std::shared_ptr<cField>> kept;
        for (const std::shared_ptr<cField> &field : all)
            if (field->GetType() == pWho)
                kept.append(field);
        if (pWho == 0)
            return kept;
        QList<qint32> orders;
        for (const std::shared_ptr<cField> &field : kept)
            orders.append(field->GetOrder());
        QList<std::shared_ptr<cField>> byPosition;
        // Example: kept fields with orders 2, 0, 5 give n = 3; position 0 takes the second field,
        // 1 finds none, 2 takes the first, and order 5 is never reached.
        for (qint32 position = 0; position < kept.size(); ++position) {
            // indexOf answers the first match, so among duplicate orders only the earliest field
            // in document order is taken.
            const qsizetype at = orders.indexOf(position);
            if (at >= 0)
                byPosition.append(kept.at(at));
        }
        return byPosition;
    });
}

Xml::Node cFields::GetFieldsXML() const
{
    return m_fields;
}

void cFields::ModifyField(const cField &pField)
{
    Com::trail(u" cFields.ModifyField() ", [&] {
        // Removes only the first field of that name; when none has it, the call just appends, so
        // ModifyField also adds new fields.
        RemoveField(pField.GetName());
        AddField(pField);
    });
}

bool cFields::RemoveAllFields()
{
    return Com::trail(u" cFields.RemoveAllFields() ", [&] {
        Xml::Node element = fields();
        for (const Xml::Node &child : element.childNodes())
            element.removeChild(child);
        // Always true; a missing container raises instead of answering false.
        return true;
    });
}

void cFields::RemoveField(const QString &pName)
{
    Com::trail(u" cFields.RemoveField() ", [&] {
        if (const Xml::Node element = find(pName))
            fields().removeChild(element);
    });
}

void cFields::SetFieldsXML(const Xml::Node &pNodoXML)
{
    m_fields = pNodoXML;
}

} // namespace Pindrel
