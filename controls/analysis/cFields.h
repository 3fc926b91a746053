#pragma once

#include "controls/analysis/cField.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Pindrel {

// The cube's fields: the live `Fields` element, one `Field` child per field. Names are the
// fields' keys, compared exactly (case and every character count) in code, never in a path.
// Each member appends its label to the source of an error that leaves it.
class cFields {
public:
    // Appends a copy of the field's element as the last field; `pField` keeps its own element.
    void AddField(const cField &pField);
    bool ExistField(const QString &pName) const;
    // The first field of that name (live), or nothing.
    std::shared_ptr<cField> GetField(const QString &pName) const;
    // pAll: every field in document order. Otherwise the fields of area pWho: for 0 in document
    // order; for an area, by position 0…n−1 (n the area's field count), the first field whose
    // Order is that position, so that holes are skipped and duplicate or out-of-range orders
    // are left out.
    QList<std::shared_ptr<cField>> GetFieldsAsCollection(bool pAll = false, qint32 pWho = 0) const;
    Xml::Node GetFieldsXML() const;
    // The field's data replaces the field of its name, as the last field.
    void ModifyField(const cField &pField);
    bool RemoveAllFields();
    // Nothing when no field has that name.
    void RemoveField(const QString &pName);
    // Wraps the element itself.
    void SetFieldsXML(const Xml::Node &pNodoXML);

private:
    Xml::Node fields() const;
    QList<Xml::Node> fieldElements() const;
    Xml::Node find(const QString &name) const;

    Xml::Node m_fields;
};

} // namespace Pindrel
