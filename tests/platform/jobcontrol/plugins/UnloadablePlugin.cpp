#include "platform/jobcontrol/ControlFactory.h"

// Defined nowhere: loading the plug-in fails, while its metadata reads well.
extern int ilbSymbolThatNoLibraryDefines;

class UnloadablePlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "unloadable.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &, QWidget *) override
    {
        ++ilbSymbolThatNoLibraryDefines;
        return nullptr;
    }
};

#include "UnloadablePlugin.moc"
