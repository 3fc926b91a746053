/*
 * Each dialog call adds one to the shared counter shown and runs the test's hook where that dialog
 * has one and it is set. It then answers the flag cancel, so a test scripts the outcome without
 * opening a window.
 */
#include "tests/support/jobcontrol/ScriptedDialogs.h"

namespace TestSupport {

bool ScriptedDialogs::ShowProperties(const std::shared_ptr<Olmeret::cProperties> &oProperties, const Xml::Node &,
                                     bool, const QString &)
{
    ++shown;
    if (editProperties)
        editProperties(*oProperties);
    return cancel;
}

bool ScriptedDialogs::ShowDocumentation(Xml::Node &, const Xml::Node &)
{
    ++shown;
    if (onDocumentation)
        onDocumentation();
    return cancel;
}

bool ScriptedDialogs::ShowSchedule(const std::shared_ptr<Olmeret::cScheduler> &, const QString &)
{
    ++shown;
    return cancel;
}

} // namespace TestSupport
