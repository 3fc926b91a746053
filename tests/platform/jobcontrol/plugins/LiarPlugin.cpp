#include "platform/jobcontrol/ControlFactory.h"

#include <QWidget>

// A plug-in whose metadata promises more than it makes: nothing for "Tests.Silent", a widget
// without the contract for "Tests.NotAControl".
class LiarPlugin : public QObject, public JobControl::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ILBRAND_JOBCONTROL_FACTORY_IID FILE "liar.json")
    Q_INTERFACES(JobControl::ControlFactory)

public:
    QWidget *CreateControl(const QString &progId, QWidget *parent) override
    {
        if (progId == QLatin1String("Tests.NotAControl"))
            return new QWidget(parent);
        return nullptr;
    }
};

#include "LiarPlugin.moc"
