#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The change list of a control-panel job: the flag changes the user recorded on activities,
// merged into the job file that is saved.
namespace Halvane::ChangeListMerge {

// The free definition to save for a control-panel job whose file already exists: the stored
// file's definition with the recorded TraceTime, ActivityTime and CountInstanceActivity of each
// activity of `freeDefinition` that the change list names (the last entry wins, values made
// positive) and the three all-activities flags cleared. Nothing when the stored definition lists
// no activity: the job is then saved as the control gave it. A stored file or change list that
// does not load, a value that is no 16-bit number and a stored definition without its flags
// raise, before anything is written.
Xml::Node Merge(const Xml::Node &freeDefinition, const QString &storedFile, const QString &changeList);

// The change list that gathers `latest`'s entries after those of `pending` (either may be empty):
// what a save has to apply when earlier saves did not complete.
QString Append(const QString &pending, const QString &latest);

} // namespace Halvane::ChangeListMerge
