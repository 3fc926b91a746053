/*
 * Reads and writes values held as the text of an element's children, found by a selection path.
 * Every access goes through need, so a missing element or child raises the object-not-set error
 * before anything is read or changed.
 */
#include "controls/analysis/ElementValues.h"

#include "controls/common/General.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

namespace Pindrel::ElementValues {

Xml::Node need(const Xml::Node &element, const QString &path)
{
    if (element.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    Xml::Node child = element.selectSingleNode(path);
    if (child.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    return child;
}

QString text(const Xml::Node &element, const QString &path)
{
    return need(element, path).text();
}

void setString(const Xml::Node &element, const QString &path, const QString &value)
{
    Xml::Node child = need(element, path);
    // An existing first node, text or CDATA, is overwritten in place; any further nodes of the
    // child stay as they are.
    if (Xml::Node first = child.firstChild()) {
        first.setText(value);
        return;
    }
    QString noName;
    // A child without nodes gets a CDATA section made by the common node factory, and a deep copy
    // of it is appended.
    Xml::Node section = Controls::General::GetNewNode(static_cast<qint32>(Xml::NodeType::CData), noName);
    section.setText(value);
    child.appendChild(section.cloneNode(true));
}

qint32 number(const Xml::Node &element, const QString &path)
{
    // A text that cvLong cannot convert raises its error to the caller.
    return Com::cvLong(text(element, path));
}

void setNumber(const Xml::Node &element, const QString &path, qint32 value)
{
    need(element, path).setText(QString::number(value));
}

} // namespace Pindrel::ElementValues
