#include "controls/analysis/UCAnalyze.h"
#include "platform/jobcontrol/ControlFactory.h"
#include "platform/outside/Registration.h"

namespace Pindrel {

// The plug-in of the analysis control.
class PindrelPlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "Pindrel.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &progId, QWidget *parent) override
    {
        if (progId.compare(QLatin1String("Pindrel.UCAnalyze"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // What the control creates by name: the cipher.
        Outside::registerAll();
        return new UCAnalyze(parent);
    }
};

} // namespace Pindrel

#include "PindrelPlugin.moc"
