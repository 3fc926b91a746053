/*
 * Exposes the script-sensor control to the host as a plug-in factory. For the one ProgID
 * "Tressik.UCScript", matched without regard to case, it builds a UCScript; for any other ProgID
 * it returns null.
 */
#include "controls/sensor/SensorProfile.h"
#include "controls/sensor/UCScript.h"
#include "platform/jobcontrol/ControlFactory.h"

namespace Tressik {

// The plug-in of the script-sensor job control.
class TressikPlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "Tressik.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &progId, QWidget *parent) override
    {
        if (progId.compare(QLatin1String("Tressik.UCScript"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // The components are registered before each new control is built.
        registerComponents();
        return new UCScript(parent);
    }
};

} // namespace Tressik

#include "TressikPlugin.moc"
