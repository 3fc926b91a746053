/*
 * Exposes the recording control to hosts through the job-control plug-in factory. CreateControl
 * builds a RecordingControl under the given parent for the prog id "Tests.RecordingControl" and
 * answers null for any other id.
 */
#include "platform/jobcontrol/ControlFactory.h"
#include "tests/support/jobcontrol/RecordingControl.h"

namespace Tests {

// The plug-in of the recording control.
class RecordingPlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "RecordingControl.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &progId, QWidget *parent) override
    {
        if (progId != QLatin1String("Tests.RecordingControl"))
            return nullptr;
        return new RecordingControl(parent);
    }
};

} // namespace Tests

#include "RecordingPlugin.moc"
