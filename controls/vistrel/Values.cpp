/*
 * Reads and writes the text values of the panel's elements. required finds an element by path and
 * throws when the node or the element is missing. The readers turn text into flags or whole
 * numbers, and text that is no number counts as false or 0. childPath walks plain slash-separated
 * names itself and sends any other path to XPath.
 */
#include "controls/vistrel/Values.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <QList>

#include <cmath>
#include <utility>

namespace Wrenfal::Values {

namespace {

// A path of plain child names ("Control/TraceTime") is walked child by child: the panel reads
// thousands of them when it shows a large process. Anything else goes to XPath.
Xml::Node childPath(const Xml::Node &node, const QString &path)
{
    // Any of these characters makes the path an XPath expression (predicate, attribute, axis,
    // wildcard, union), which the plain walk cannot follow.
    static const QString special = QStringLiteral("[]()@*:.|=! '\"");
    // Absolute, trailing-slash and descendant paths also go to XPath, and so does an empty path,
    // which would otherwise split into one empty name.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))
        || path.contains(QStringLiteral("//")))
        return node.selectSingleNode(path);
    for (const QChar c : path) {
        if (special.contains(c))
            return node.selectSingleNode(path);
    }
    Xml::Node current = node;
    // Each step takes the first element child with exactly that name and searches only below it.
    // For "Control/TraceTime" it takes the first Control element and then the first TraceTime
    // inside it.
    for (const QStringView name : QStringView(path).split(u'/')) {
        Xml::Node next;
        for (Xml::Node child = current.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.nodeType() == Xml::NodeType::Element && child.nodeName() == name) {
                next = child;
                break;
            }
        }
        // A missing step ends the walk with a null node, which required turns into an error.
        if (next.isNull())
            return {};
        current = next;
    }
    return current;
}

} // namespace

Xml::Node required(const Xml::Node &node, const QString &path)
{
    if (node.isNull())
        throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Wrenfal"));
    Xml::Node found = childPath(node, path);
    // A null node raises the bare error; a missing element raises one whose message names the path
    // and the parent element.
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
    // The text is neither trimmed nor rounded here, so "0.4" gives true and " 1 " depends on what
    // readNumber accepts.
    return Com::readNumber(text, value) == Com::NumberText::Number && value != 0;
}

bool roundedFlag(const QString &text)
{
    double value = 0;
    if (Com::readNumber(trimmed(text), value) != Com::NumberText::Number)
        return false;
    // Under the default rounding mode halves go to even: "0.5" gives false, "1.5" rounds to 2 and
    // gives true, and " 0.4 " gives false.
    return std::nearbyint(value) != 0;
}

qint32 wholeOrZero(const QString &text)
{
    double value = 0;
    // Text that is no number gives 0 before any rounding is tried.
    if (Com::readNumber(text, value) != Com::NumberText::Number)
        return 0;
    return Com::roundToLong(value, QStringLiteral("Wrenfal"));
}

QString trimmed(QString text)
{
    return Com::vbTrim(std::move(text));
}

} // namespace Wrenfal::Values
