/*
 * Static setup of the sensor control library: one shared General module built on first use, the
 * job identity triple, and registration of the components the control creates by name.
 */
#include "controls/sensor/SensorProfile.h"

#include "platform/ado/script/AdoScriptObjects.h"
#include "platform/com/Registry.h"
#include "platform/outside/CodeColourer.h"

namespace Tressik {

Controls::General &general()
{
    // A function-local static: built once, on the first call.
    static Controls::General module(
        Controls::ControlProfile{QStringLiteral("Job - Sensor Script"), Controls::commonSkinGetters()});
    return module;
}

Controls::JobIdentity sensorIdentity()
{
    return {QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), QStringLiteral("SENSOR")};
}

void registerComponents()
{
    // The contains check lets a second call skip the add.
    if (!Com::Registry::contains(QStringLiteral("Brisvold.Engine")))
        Com::Registry::add<Brisvold::Engine>(QStringLiteral("Brisvold.Engine"));
    AdoScript::registerAdoScriptObjects();
}

} // namespace Tressik
