/*
 * Merges the flag changes recorded in an XML change list into a stored job file, and joins change
 * lists. Merge reads the activities of the in-memory free definition, loads the stored file and
 * the change list, and copies the three flags of each matching change entry into the stored
 * activity with the same ID. Helpers raise a ComError on a missing element or unreadable text and
 * an overflow error on a flag outside 16 bits, so a failure returns nothing. Append joins two
 * lists by cloning the second root's children under the first root.
 */
#include "designer/shell/ChangeListMerge.h"

#include "designer/shell/ErrorReport.h"
#include "platform/com/ComError.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"

#include <QList>
#include <limits>

namespace Halvane::ChangeListMerge {

namespace {

const QString StoredActivities =
    QStringLiteral("JobDefinition/FreeDefinition/VistrelControlPanel/BusinessProcess/Activities/Activity");
const QString AllControl = QStringLiteral("JobDefinition/FreeDefinition/VistrelControlPanel/BusinessProcess/AllControl/");
const QString Flags[] = {QStringLiteral("TraceTime"), QStringLiteral("ActivityTime"),
                         QStringLiteral("CountInstanceActivity")};

// A missing path raises instead of yielding a null node, so each required element is checked where
// it is used.
Xml::Node child(const Xml::Node &node, const QString &path)
{
    const Xml::Node found = node.selectSingleNode(path);
    if (!found)
        throw Com::ComError(Com::ErrObjectNotSet,
                            QStringLiteral("The element %1 is missing from the job file.").arg(path), DesignerSource);
    return found;
}

// A flag as the file keeps it: a 16-bit whole number made positive.
QString flag(const QString &text)
{
    // "-5" gives "5", "-32768" gives "32768", and "40000" raises an overflow.
    const qint32 value = Com::cvLong(text, DesignerSource);
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw Com::runtimeError(Com::ErrOverflow, DesignerSource);
    return QString::number(value < 0 ? -value : value);
}

// Parses text, not a file; `what` names the text in the error.
Xml::Document load(const QString &text, const QString &what)
{
    Xml::Document document;
    if (!document.loadXML(text))
        throw Com::ComError(document.parseError().errorCode,
                            QStringLiteral("The %1 cannot be read: %2").arg(what, document.parseError().reason), DesignerSource);
    return document;
}

} // namespace

Xml::Node Merge(const Xml::Node &freeDefinition, const QString &storedFile, const QString &changeList)
{
    // Read only: the definition may hold a process of many megabytes, so it is not copied.
    const Xml::NodeList activities =
        freeDefinition.selectNodes(QStringLiteral("VistrelControlPanel/BusinessProcess/Activities/Activity"));
    Xml::Document stored;
    // The parser's error code is carried into the raised error.
    if (!stored.load(storedFile))
        throw Com::ComError(stored.parseError().errorCode,
                            QStringLiteral("The job file %1 cannot be read: %2").arg(storedFile, stored.parseError().reason),
                            DesignerSource);
    const Xml::Document changes = load(changeList, QStringLiteral("change list"));
    const Xml::NodeList storedActivities = stored.selectNodes(StoredActivities);

    // For each activity ID, every Data entry with that ID is applied in document order to the
    // first stored activity with the same ID, so the last matching entry's values remain.
    for (const Xml::Node &activity : activities) {
        const QString id = child(activity, QStringLiteral("ActId")).text();
        for (const Xml::Node &data : changes.selectNodes(QStringLiteral("//Data"))) {
            if (child(data, QStringLiteral("id")).text() != id)
                continue;
            for (const Xml::Node &target : storedActivities) {
                if (child(target, QStringLiteral("ActId")).text() != id)
                    continue;
                for (const QString &name : Flags)
                    child(target, QStringLiteral("Control/") + name).setText(flag(child(data, name).text()));
                break;
            }
        }
    }
    // The all-activities flags are cleared whether or not any entry matched.
    for (const QString &name : Flags)
        child(stored, AllControl + name).setText(QStringLiteral("0"));
    // The edits so far changed only the loaded copy; a stored file without activities yields a
    // null node.
    if (storedActivities.length() == 0)
        return {};
    // The stored document is ours alone: its definition leaves it without a copy.
    Xml::Node merged = child(stored, QStringLiteral("JobDefinition/FreeDefinition"));
    // Detached from its parent so the caller receives the node itself.
    merged.parentNode().removeChild(merged);
    return merged;
}

QString Append(const QString &pending, const QString &latest)
{
    // When either list is empty the other is returned as it is, without being parsed.
    if (pending.isEmpty())
        return latest;
    if (latest.isEmpty())
        return pending;
    Xml::Document gathered = load(pending, QStringLiteral("change list"));
    const Xml::Document next = load(latest, QStringLiteral("change list"));
    // Each root child of `latest` is deep-cloned in order after `pending`'s, and the root
    // element's XML is returned.
    for (const Xml::Node &entry : next.documentElement().childNodes())
        gathered.documentElement().appendChild(entry.cloneNode(true));
    return gathered.documentElement().xml();
}

} // namespace Halvane::ChangeListMerge
