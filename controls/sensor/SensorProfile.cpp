#include "controls/sensor/SensorProfile.h"

namespace Tressik {

Controls::General &general()
{
    static Controls::General module(
        Controls::ControlProfile{QStringLiteral("Job - Sensor Script"), Controls::commonSkinGetters()});
    return module;
}

Controls::JobIdentity sensorIdentity()
{
    return {QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), QStringLiteral("SENSOR")};
}

} // namespace Tressik
