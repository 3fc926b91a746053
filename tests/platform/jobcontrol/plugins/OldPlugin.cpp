#include <QObject>

// A plug-in built against an earlier version of the contract.
class OldPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Ilbrand.JobControl.ControlFactory/0" FILE "old.json")
};

#include "OldPlugin.moc"
