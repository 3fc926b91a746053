/*
 * Exposes the control panel as a Qt plug-in. The factory builds a UCVistrelCP for the id
 * "Wrenfal.UCVistrelCP", matched without regard to case, and returns null for any other id.
 */
#include "controls/vistrel/UCVistrelCP.h"
#include "platform/jobcontrol/ControlFactory.h"

namespace Wrenfal {

// The plug-in of the Vistrel control panel.
class WrenfalPlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "Wrenfal.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &progId, QWidget *parent) override
    {
        if (progId.compare(QLatin1String("Wrenfal.UCVistrelCP"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new UCVistrelCP(parent);
    }
};

} // namespace Wrenfal

#include "WrenfalPlugin.moc"
