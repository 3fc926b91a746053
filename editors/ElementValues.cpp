/*
 * Reads and writes values held in elements found by a path below a given element. Every accessor
 * first goes through need, which fails with 91 before any read or write, so no missing element is
 * ever created.
 */
#include "editors/ElementValues.h"

#include "editors/Errors.h"
#include "editors/General.h"
#include "platform/com/Convert.h"

namespace Olmeret::ElementValues {

Xml::Node need(const Xml::Node &element, const QString &path)
{
    return required(required(element).selectSingleNode(path));
}

QString text(const Xml::Node &element, const QString &path)
{
    return need(element, path).text();
}

void setText(const Xml::Node &element, const QString &path, const QString &value)
{
    Xml::Node target = need(element, path);
    if (Xml::Node first = target.firstChild()) {
        first.setText(value);
        return;
    }
    Xml::Node section = General::GetNewNode(static_cast<qint32>(Xml::NodeType::CData), QString());
    section.setText(value);
    target.appendChild(section);
}

qint32 number(const Xml::Node &element, const QString &path)
{
    // The conversion raises its errors with errorSource, so a bad number reports this library's
    // source.
    return Com::cvLong(text(element, path), errorSource);
}

void setNumber(const Xml::Node &element, const QString &path, qint32 value)
{
    need(element, path).setText(QString::number(value));
}

} // namespace Olmeret::ElementValues
