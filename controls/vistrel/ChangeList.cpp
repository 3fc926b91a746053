#include "controls/vistrel/ChangeList.h"

#include "platform/com/ComError.h"
#include "platform/com/RuntimeError.h"

namespace Wrenfal::ChangeList {

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString Entry(const QString &id, bool traceTime, bool activityTime, bool countInstances)
{
    return QStringLiteral("<Data><id>") + id + QStringLiteral("</id><TraceTime>") + flag(traceTime)
        + QStringLiteral("</TraceTime><ActivityTime>") + flag(activityTime)
        + QStringLiteral("</ActivityTime><CountInstanceActivity>") + flag(countInstances)
        + QStringLiteral("</CountInstanceActivity></Data>");
}

QString WithItemsChange(QString exchangeText, const QString &changes)
{
    const QString tail = QStringLiteral("</FreeDefinition></DataExchange>");
    // Only the root's own end counts: the same characters inside a value are no end tags.
    if (!exchangeText.endsWith(tail))
        return exchangeText;
    // In place, where the text is ours alone: it runs to megabytes when a job holds a long text.
    exchangeText.chop(tail.size());
    exchangeText += QStringLiteral("</FreeDefinition><ItemsChange>") + changes + QStringLiteral("</ItemsChange></DataExchange>");
    return exchangeText;
}

void AppendItemsChange(Xml::Node exchange, const QString &changes)
{
    const QString element = QStringLiteral("ItemsChange");
    Xml::Document list;
    if (!list.loadXML(QLatin1Char('<') + element + QLatin1Char('>') + changes + QStringLiteral("</") + element
                      + QLatin1Char('>')))
        throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The change list is no list of elements."),
                            QStringLiteral("Wrenfal"));
    exchange.appendChild(exchange.ownerDocument().importNode(list.documentElement(), true));
}

} // namespace Wrenfal::ChangeList
