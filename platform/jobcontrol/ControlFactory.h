#pragma once

#include "platform/jobcontrol/Engine.h"

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace JobControl {

// What a job-control plug-in offers: the root object of the plug-in implements it, and its
// metadata (Q_PLUGIN_METADATA's JSON file) lists the ProgIDs it serves, so that the designer
// knows them without loading it:
//     { "ProgIds": [ "Tressik.UCScript" ] }
class ControlFactory {
public:
    virtual ~ControlFactory() = default;

    // A new control of the ProgID as listed in the metadata: a QWidget implementing Engine, made
    // a child of `parent`. Nothing for a ProgID the plug-in does not serve.
    virtual QWidget *CreateControl(const QString &progId, QWidget *parent) = 0;
};

// The metadata key of the served ProgIDs.
inline constexpr char16_t ProgIdsKey[] = u"ProgIds";

} // namespace JobControl

// Carries the contract's version (Engine): plug-ins of another version are skipped.
#define ILBRAND_JOBCONTROL_FACTORY_IID "Ilbrand.JobControl.ControlFactory/1"
Q_DECLARE_INTERFACE(JobControl::ControlFactory, ILBRAND_JOBCONTROL_FACTORY_IID)
