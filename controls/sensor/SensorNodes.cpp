/*
 * Reads and writes sensor element values relative to a base node, and makes detached nodes. Every
 * lookup goes through required, which throws the object-not-set error with the missing path
 * appended. Text comes back exactly as stored. Numbers are parsed by Com::readNumber and then
 * rounded. Reference decimals are written with a dot and read with a one-comma fallback.
 */
#include "controls/sensor/SensorNodes.h"

#include "controls/common/General.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

namespace Tressik::SensorNodes {

QString defaultScript()
{
    return QStringLiteral("Function Main()\r\n\tMain=True\r\nEnd Function");
}

QString defaultEventScript()
{
    return QStringLiteral("Function Main(pSsrValue)\r\n\tMain=True\r\nEnd Function");
}

Xml::Node required(const Xml::Node &base, const QString &path)
{
    // A null base yields a null node, so one check covers both a missing base and a missing
    // element.
    const Xml::Node node = base.isNull() ? Xml::Node() : base.selectSingleNode(path);
    if (node.isNull())
        throw Com::ComError(Com::ErrObjectNotSet,
                            Com::runtimeErrorText(Com::ErrObjectNotSet) + QStringLiteral(" (") + path + QLatin1Char(')'));
    return node;
}

QString readText(const Xml::Node &base, const QString &path)
{
    return required(base, path).text();
}

void writeText(const Xml::Node &base, const QString &path, const QString &value)
{
    Xml::Node element = required(base, path);
    // The first child is overwritten whatever its type; only an empty element gets a new CDATA
    // section, appended as a deep clone.
    if (element.hasChildNodes()) {
        element.firstChild().setText(value);
        return;
    }
    element.appendChild(newCData(value).cloneNode(true));
}

qint32 readNumber(const Xml::Node &base, const QString &path, qint32 fallback)
{
    double value = 0;
    // Only a non-number gives the fallback; an overflow raises an error instead of falling back.
    switch (Com::readNumber(required(base, path).text(), value)) {
    case Com::NumberText::NotANumber: return fallback;
    case Com::NumberText::Overflow: throw Com::runtimeError(Com::ErrOverflow, QString());
    case Com::NumberText::Number: break;
    }
    return Com::roundToLong(value);
}

void writeNumber(const Xml::Node &base, const QString &path, qint32 value)
{
    // setText replaces all content, so any CDATA child is dropped too.
    required(base, path).setText(QString::number(value));
}

QString decimalText(double value)
{
    // For example, 2.5 gives "2.5" and 3.0 gives "3"; QString::number ignores the locale, so the
    // point is always ".".
    return QString::number(value, 'g', 15);
}

double readDecimal(const QString &text)
{
    double value = 0;
    const Com::NumberText read = Com::readNumber(text, value);
    if (read == Com::NumberText::Number)
        return value;
    // "1,5" becomes "1.5" and reads as 1.5. "1,000.5" has a dot and "1,2,3" has two commas, so
    // both go to cvDouble unchanged.
    if (read == Com::NumberText::NotANumber && text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.'))) {
        QString dotted = text;
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        return Com::cvDouble(dotted);
    }
    return Com::cvDouble(text);
}

Xml::Node newElement(const QString &name)
{
    // Copied because GetNewNode takes a non-const reference to the name.
    QString elementName = name;
    return Controls::General::GetNewNode(static_cast<qint32>(Xml::NodeType::Element), elementName);
}

Xml::Node newCData(const QString &text)
{
    QString noName;
    Xml::Node section = Controls::General::GetNewNode(static_cast<qint32>(Xml::NodeType::CData), noName);
    section.setText(text);
    return section;
}

} // namespace Tressik::SensorNodes
