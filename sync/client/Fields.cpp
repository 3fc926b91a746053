/*
 * Small readers over the record elements of the server's replies, shared by the entry classes.
 * Only textOrMissing guards its lookup; the other readers use whatever the lookup returns without
 * checking it.
 */
#include "sync/client/Fields.h"

#include "platform/com/Convert.h"

namespace Gorstel::Fields {

QString textOrMissing(const Xml::Node &record, const QString &name)
{
    // Any exception from the lookup is swallowed, so the caller always gets a string back.
    try {
        const Xml::Node child = record.selectSingleNode(name);
        if (child)
            return child.text();
    } catch (...) {
        // An unbound record answers like a missing field: callers store whatever comes back.
    }
    return QStringLiteral("Error. %1 Node not defined").arg(name);
}

QString lastUpdate(const Xml::Node &entry, const QString &path)
{
    const QString text = entry.selectSingleNode(path).text();
    // For example, "   " gives "0", while " 5 " is returned with its spaces kept.
    return Com::vbTrim(text).isEmpty() ? QStringLiteral("0") : text;
}

QString defaultDescription(const Xml::Node &entry)
{
    Xml::Node language = entry.selectSingleNode(QStringLiteral("Description/Languages/Language[Default='1']"));
    // This fallback runs only when no Language element has Default equal to 1.
    if (!language)
        language = entry.selectSingleNode(QStringLiteral("Description/Languages")).firstChild();
    return language.selectSingleNode(QStringLiteral("Description")).text();
}

QString definition(const Xml::Node &entry)
{
    return entry.selectSingleNode(QStringLiteral("Definition")).childNodes().item(0).xml();
}

} // namespace Gorstel::Fields
