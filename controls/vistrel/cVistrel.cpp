/*
 * Keeps a panel document in m_panel. Its BusinessProcess part holds the stored process definition,
 * the chosen activities and the all-activity switches; its General part holds Active and
 * UpdateOnLine. Each value is read or written through Values::required on a fixed path. Create or
 * SetVistrelXML must run before the accessors, and SetVistrelXML also adds a missing
 * General/UpdateOnLine. Activity lists are built either from the chosen activities or from the
 * controllable activities of a process definition, each as a separate cActivity; a repeated ActId
 * in either list throws. Most public members run inside Com::trail, tagged with their name.
 */
#include "controls/vistrel/cVistrel.h"

#include "controls/common/General.h"
#include "controls/vistrel/Values.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"

#include <QSet>

namespace Wrenfal {

namespace {

const QString definitionPath = QStringLiteral("BusinessProcess/Definition");
const QString activitiesPath = QStringLiteral("BusinessProcess/Activities");
// The trailing slash lets the relative controllable path be appended directly.
const QString storedProcessPath = QStringLiteral("BusinessProcess/Definition/BPDefinition/");
const QString processActivitiesPath = storedProcessPath + QStringLiteral("MorvexBPEngine/BusinessProcess/Activities");
// The controllable activities, below a process's BPDefinition element.
const QString controllable =
    QStringLiteral("MorvexBPEngine/BusinessProcess/Activities/Activity[Type!='I' and ExecutionType!='A']");

// Adds the activity under its identifier; the second activity of one identifier is refused.
void addKeyed(ActivityList &list, QSet<qint32> &keys, std::shared_ptr<cActivity> activity)
{
    const qint32 id = activity->ActId();
    // The second activity with an identifier throws, and the list built so far is dropped with the
    // exception.
    if (keys.contains(id))
        throw Com::runtimeError(Com::ErrKeyExists, QStringLiteral("Wrenfal"));
    keys.insert(id);
    list.append(std::move(activity));
}

// The description of the activity's language marked Default 1 (as a number), as the path
// "Description/Languages/Language[Default=1]/Description" selects it; 91 when there is none.
Xml::Node defaultDescription(const Xml::Node &activity)
{
    const Xml::Node languages = Values::required(activity, QStringLiteral("Description/Languages"));
    // Children are matched by name only. A Language whose Default reads as the number 1 ("1" or
    // "1.0") but has no Description is skipped, and the next Language is tried.
    for (Xml::Node language = languages.firstChild(); !language.isNull(); language = language.nextSibling()) {
        if (language.nodeName() != QLatin1String("Language"))
            continue;
        bool isDefault = false;
        Xml::Node description;
        for (Xml::Node child = language.firstChild(); !child.isNull(); child = child.nextSibling()) {
            double value = 0;
            if (child.nodeName() == QLatin1String("Default") && Com::readNumber(child.text(), value) == Com::NumberText::Number
                && value == 1)
                isDefault = true;
            else if (description.isNull() && child.nodeName() == QLatin1String("Description"))
                description = child;
        }
        if (isDefault && !description.isNull())
            return description;
    }
    // Reached when the walk finds no match. The XPath query then gives the final answer, and a
    // missing element throws with the path in its message.
    return Values::required(activity, QStringLiteral("Description/Languages/Language[Default=1]/Description"));
}

} // namespace

Xml::Node cVistrel::node(const QString &path) const
{
    return Values::required(m_panel, path);
}

void cVistrel::removeChildren(Xml::Node parent)
{
    // Removes from the front until nothing is left, including text and comment children.
    while (parent.hasChildNodes())
        parent.removeChild(parent.firstChild());
}

void cVistrel::AddActivity(const cActivity &pAct)
{
    Com::trail(u" cVistrel.AddActivity() ",
               [&] { node(activitiesPath).appendChild(pAct.GetActivityXML().cloneNode(true)); });
}

QString cVistrel::BusinessProcessDescription() const
{
    if (!ExistBPDefinition())
        return {};
    try {
        // Takes the description of the net with NetId 1 in the stored graph. A ComError from any
        // missing element on that path gives an empty text instead.
        return node(QStringLiteral("BusinessProcess/Definition/BPDefinition/MorvexBPGraph/Nets/Net[NetId=1]/Description"))
            .text();
    } catch (const Com::ComError &) {
        return {};
    }
}

void cVistrel::Create(const QString &gPathData)
{
    Com::trail(u" cVistrel.Create() ", [&] {
        m_panel = Controls::General::GetPattern(QStringLiteral("Wrenfal"), gPathData).cloneNode(true);
    });
}

void cVistrel::DeleteAllBusinessProcessData()
{
    // Clears the definition, resets the three all-activity switches to 0, then removes every
    // chosen activity.
    DeleteBusinessProcessDefinition();
    DeleteAllControl();
    DeleteAllActivities();
}

void cVistrel::DeleteAllActivities()
{
    removeChildren(node(activitiesPath));
}

void cVistrel::DeleteBusinessProcessDefinition()
{
    removeChildren(node(definitionPath));
}

void cVistrel::DeleteAllControl()
{
    SetAllControlTraceTime(false);
    SetAllControlActivityTime(false);
    SetAllControlCountInstanceActivity(false);
}

Xml::Node cVistrel::GetActivityVistrelNode(qint32 pActId) const
{
    // The identifier is compared as a number in code, never pasted into a path.
    const Xml::Node activities = m_panel.isNull() ? Xml::Node() : m_panel.selectSingleNode(processActivitiesPath);
    if (activities.isNull())
        return {};
    for (const Xml::Node &activity : activities.childNodes()) {
        if (activity.nodeName() != QLatin1String("Activity"))
            continue;
        for (const Xml::Node &id : activity.childNodes()) {
            double value = 0;
            // An ActId of "7" or "7.0" both match 7. The first matching Activity that has a
            // Vistrel child wins; a matching Activity without one is passed over.
            if (id.nodeName() == QLatin1String("ActId")
                && Com::readNumber(id.text(), value) == Com::NumberText::Number && value == pActId) {
                const Xml::Node view = activity.selectSingleNode(QStringLiteral("Vistrel"));
                if (!view.isNull())
                    return view;
            }
        }
    }
    return {};
}

bool cVistrel::mustSetAll(const QString &flag) const
{
    // With no chosen activities the answer is false rather than true.
    if (!node(activitiesPath).hasChildNodes())
        return false;
    // True only when no chosen activity has this flag equal to 0 as XPath compares it. Flags "1",
    // "1", "1" give true, while one "0" gives false. An empty flag converts to NaN, so it does not
    // count as 0.
    return m_panel.selectSingleNode(activitiesPath + QStringLiteral("/Activity[Control/") + flag + QStringLiteral("=0]"))
        .isNull();
}

bool cVistrel::MustSetAllTraceTime() const
{
    return mustSetAll(QStringLiteral("TraceTime"));
}

bool cVistrel::MustSetAllActivityTime() const
{
    return mustSetAll(QStringLiteral("ActivityTime"));
}

bool cVistrel::MustSetAllCountInstances() const
{
    return mustSetAll(QStringLiteral("CountInstanceActivity"));
}

void cVistrel::SetAllControlTraceTime(bool Data)
{
    Values::writeFlag(node(QStringLiteral("BusinessProcess/AllControl/TraceTime")), Data);
}

bool cVistrel::GetAllControlTraceTime() const
{
    // The switches count any nonzero number as true, unlike activity flags, which are rounded.
    // "0.4" is true here.
    return Values::numericFlag(node(QStringLiteral("BusinessProcess/AllControl/TraceTime")).text());
}

bool cVistrel::GetAllControlActivityTime() const
{
    return Values::numericFlag(node(QStringLiteral("BusinessProcess/AllControl/ActivityTime")).text());
}

void cVistrel::SetAllControlActivityTime(bool Data)
{
    Values::writeFlag(node(QStringLiteral("BusinessProcess/AllControl/ActivityTime")), Data);
}

void cVistrel::SetAllControlCountInstanceActivity(bool Data)
{
    Values::writeFlag(node(QStringLiteral("BusinessProcess/AllControl/CountInstanceActivity")), Data);
}

bool cVistrel::GetAllControlCountInstanceActivity() const
{
    return Values::numericFlag(node(QStringLiteral("BusinessProcess/AllControl/CountInstanceActivity")).text());
}

bool cVistrel::ExistBPDefinition() const
{
    // Any child of Definition counts as a stored process, not only a BPDefinition element.
    return Com::trail(u" cVistrel.ExistBPDefinition() ", [&] { return node(definitionPath).hasChildNodes(); });
}

qint32 cVistrel::GetActive() const
{
    // Active is a whole number rather than a flag, and text that is no number reads as 0.
    return Com::trail(u" cVistrel.GetActive() ",
                      [&] { return Values::wholeOrZero(node(QStringLiteral("General/Active")).text()); });
}

bool cVistrel::GetUpdateOnLine() const
{
    return Com::trail(u" cVistrel.GetUpdateOnLine() ",
                      [&] { return Values::numericFlag(node(QStringLiteral("General/UpdateOnLine")).text()); });
}

Xml::Node cVistrel::GetVistrelXML() const
{
    return m_panel;
}

Xml::Node cVistrel::GetProperties() const
{
    return Com::trail(u" cVistrel.GetProperties() ", [&] {
        if (m_panel.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Wrenfal"));
        // Unlike node(), a missing Properties element gives a null node rather than an error.
        return m_panel.selectSingleNode(QStringLiteral("Properties"));
    });
}

void cVistrel::SetActive(qint32 pData)
{
    Com::trail(u" cVistrel.SetActive() ", [&] { node(QStringLiteral("General/Active")).setText(QString::number(pData)); });
}

void cVistrel::SetUpdateOnLine(bool pData)
{
    Com::trail(u" cVistrel.SetUpdateOnLine() ",
               [&] { Values::writeFlag(node(QStringLiteral("General/UpdateOnLine")), pData); });
}

void cVistrel::SetBPDefinition(const Xml::Node &Data)
{
    // The old definition is removed first, so Definition ends up holding only the deep copy of
    // Data.
    DeleteBusinessProcessDefinition();
    node(definitionPath).appendChild(Data.cloneNode(true));
}

void cVistrel::SetVistrelXML(const Xml::Node &pData)
{
    Com::trail(u" cVistrel.SetVistrelXML() ", [&] {
        m_panel = pData;
        // The check runs on the newly set panel and throws when that panel has no General element.
        CheckIntegrity();
    });
}

void cVistrel::SetProperties(const Xml::Node &pData)
{
    Com::trail(u" cVistrel.SetProperties() ", [&] {
        if (m_panel.isNull() || pData.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Wrenfal"));
        // Only the first Properties child is removed, and the new copy is appended at the end of
        // the panel.
        const Xml::Node old = m_panel.selectSingleNode(QStringLiteral("Properties"));
        if (!old.isNull())
            m_panel.removeChild(old);
        m_panel.appendChild(pData.cloneNode(true));
    });
}

ActivityList cVistrel::GetActivitiesSelected() const
{
    return Com::trail(u" cVistrel.GetActivitiesSelected() ", [&] {
        ActivityList list;
        QSet<qint32> keys;
        for (const Xml::Node &stored : m_panel.selectNodes(activitiesPath + QStringLiteral("/Activity"))) {
            auto activity = std::make_shared<cActivity>();
            // Each stored activity is deep-cloned, so edits made through the returned list do not
            // reach the panel's activities.
            activity->SetActivityXML(stored.cloneNode(true));
            addKeyed(list, keys, std::move(activity));
        }
        return list;
    });
}

ActivityList cVistrel::GetActivitiesFromBP(const QString &pPath) const
{
    return Com::trail(u" cVistrel.GetActivitiesFromBP() ", [&] {
        // Without a stored definition the list is empty rather than an error.
        if (!ExistBPDefinition())
            return ActivityList();
        // The filter skips activities of Type 'I' or ExecutionType 'A'. Under XPath rules, an
        // activity lacking either child also fails the != test and is skipped.
        return activitiesOf(m_panel.selectNodes(storedProcessPath + controllable), pPath);
    });
}

ActivityList cVistrel::GetActivitiesFromBP(const Xml::Node &process, const QString &pPath)
{
    return Com::trail(u" cVistrel.GetActivitiesFromBP() ",
                      [&] { return activitiesOf(process.selectNodes(controllable), pPath); });
}

ActivityList cVistrel::activitiesOf(const Xml::NodeList &found, const QString &pPath)
{
    ActivityList list;
    // An empty node list returns before the template is read.
    if (found.length() == 0)
        return list;
    // Every activity starts from a fresh copy of the template, read once for all of them.
    const Xml::Node pattern = Controls::General::GetPattern(QStringLiteral("Activity"), pPath);
    QSet<qint32> keys;
    for (const Xml::Node &source : found) {
        auto activity = std::make_shared<cActivity>();
        activity->SetActivityXML(pattern.cloneNode(true));
        // The text as the process stores it: it may run to megabytes.
        activity->setActDescriptionOf(defaultDescription(source));
        activity->setActId(Com::cvLong(Values::required(source, QStringLiteral("ActId")).text(), QStringLiteral("Wrenfal")));
        activity->setActType(Values::trimmed(Values::required(source, QStringLiteral("Type")).text()));
        // A new activity always starts with all three flags false, whatever the process stores.
        activity->setActivityTime(false);
        activity->setTraceTime(false);
        activity->setCountInstanceActivity(false);
        addKeyed(list, keys, std::move(activity));
    }
    return list;
}

void cVistrel::CheckIntegrity()
{
    Com::trail(u" cVistrel.CheckIntegrity() ", [&] {
        const Xml::Node general = node(QStringLiteral("General"));
        // An existing UpdateOnLine is left untouched; a missing one is added at the end of General
        // with the text "0".
        if (!general.selectSingleNode(QStringLiteral("UpdateOnLine")).isNull())
            return;
        Xml::Node onLine = m_panel.ownerDocument().createElement(QStringLiteral("UpdateOnLine"));
        onLine.setText(QStringLiteral("0"));
        Xml::Node parent = general;
        parent.appendChild(onLine);
    });
}

} // namespace Wrenfal
