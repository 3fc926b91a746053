#include "controls/sensor/UCScript.h"
#include "platform/ado/script/AdoScriptObjects.h"
#include "platform/com/Registry.h"
#include "platform/jobcontrol/ControlFactory.h"
#include "platform/outside/CodeColourer.h"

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
        // The plug-in keeps its own copy of the ProgID registry: what it creates by name is served here.
        if (!Com::Registry::contains(QStringLiteral("Brisvold.Engine")))
            Com::Registry::add<Brisvold::Engine>(QStringLiteral("Brisvold.Engine"));
        // The scripts of a sensor reach databases ("ADODB.Connection").
        AdoScript::registerAdoScriptObjects();
        return new UCScript(parent);
    }
};

} // namespace Tressik

#include "TressikPlugin.moc"
