#pragma once

#include "controls/vistrel/cActivity.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <memory>

namespace Wrenfal {

// Activities in order, each identifier once.
using ActivityList = QList<std::shared_ptr<cActivity>>;

// The control panel of a job: the VistrelControlPanel element of its free definition (General
// switches, Properties, the stored business process, the controlled activities and the
// all-activities flags), wrapped live.
class cVistrel {
public:
    // Appends a copy of the activity's element to BusinessProcess/Activities.
    void AddActivity(const cActivity &pAct);
    // Net 1's description of the stored process; "" when it cannot be read.
    QString BusinessProcessDescription() const;
    // Wraps a copy of the root of the template "Wrenfal" of the folder.
    void Create(const QString &gPathData);
    void DeleteAllBusinessProcessData();
    void DeleteAllActivities();
    void DeleteBusinessProcessDefinition();
    void DeleteAllControl();
    // The Vistrel element of the stored process's activity with that identifier (compared as a
    // number), or nothing.
    Xml::Node GetActivityVistrelNode(qint32 pActId) const;
    bool MustSetAllTraceTime() const;
    bool MustSetAllActivityTime() const;
    bool MustSetAllCountInstances() const;
    void SetAllControlTraceTime(bool Data);
    bool GetAllControlTraceTime() const;
    bool GetAllControlActivityTime() const;
    void SetAllControlActivityTime(bool Data);
    void SetAllControlCountInstanceActivity(bool Data);
    bool GetAllControlCountInstanceActivity() const;
    bool ExistBPDefinition() const;
    qint32 GetActive() const;
    bool GetUpdateOnLine() const;
    Xml::Node GetVistrelXML() const;
    // The live Properties, or nothing.
    Xml::Node GetProperties() const;
    void SetActive(qint32 pData);
    void SetUpdateOnLine(bool pData);
    // A copy of the process's root element replaces the stored one.
    void SetBPDefinition(const Xml::Node &Data);
    // Wraps the element itself, adding General/UpdateOnLine "0" when it is missing.
    void SetVistrelXML(const Xml::Node &pData);
    // A copy replaces Properties, as the last child.
    void SetProperties(const Xml::Node &pData);
    // Copies of the stored activities; 457 when two share an identifier.
    ActivityList GetActivitiesSelected() const;
    // New activities (from the template of the folder, flags cleared) for the controllable
    // activities of the stored process (type not "I", execution type not "A"), in document
    // order; 457 when two share an identifier, 13 for one that is no number, 91 for one without a
    // default-language description.
    ActivityList GetActivitiesFromBP(const QString &pPath) const;
    // The same for a process's BPDefinition element that is not stored yet, so that a process
    // whose activities cannot be read is refused before it replaces the stored one.
    static ActivityList GetActivitiesFromBP(const Xml::Node &process, const QString &pPath);

private:
    void CheckIntegrity();
    Xml::Node node(const QString &path) const;
    bool mustSetAll(const QString &flag) const;
    static ActivityList activitiesOf(const Xml::NodeList &found, const QString &pPath);
    static void removeChildren(Xml::Node parent);

    Xml::Node m_panel;
};

} // namespace Wrenfal
