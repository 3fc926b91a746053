#include "controls/vistrel/Values.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <cmath>

namespace Wrenfal::Values {

Xml::Node required(const Xml::Node &node, const QString &path)
{
    if (node.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Wrenfal"));
    Xml::Node found = node.selectSingleNode(path);
    if (found.isNull())
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("The element %1 is missing from %2.").arg(path, node.nodeName()),
                            QStringLiteral("Wrenfal"));
    return found;
}

void writeFlag(const Xml::Node &element, bool value)
{
    Xml::Node target = element;
    target.setText(value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool numericFlag(const QString &text)
{
    double value = 0;
    return Com::readNumber(text, value) == Com::NumberText::Number && value != 0;
}

bool roundedFlag(const QString &text)
{
    double value = 0;
    if (Com::readNumber(trimmed(text), value) != Com::NumberText::Number)
        return false;
    return std::nearbyint(value) != 0;
}

qint32 wholeOrZero(const QString &text)
{
    double value = 0;
    if (Com::readNumber(text, value) != Com::NumberText::Number)
        return 0;
    return Com::roundToLong(value, QStringLiteral("Wrenfal"));
}

QString trimmed(const QString &text)
{
    return Com::vbTrim(text);
}

} // namespace Wrenfal::Values
