/*
 * Maps dock areas to and from the names that layout files store, using one table for both
 * directions so the two conversions stay in step.
 */
#include "platform/toolbar/Bar.h"

#include <array>
#include <utility>

namespace Toolbar {

namespace {

const std::array<std::pair<DockArea, const char *>, 4> areaNames = {{
    {DockArea::Top, "Top"},
    {DockArea::Bottom, "Bottom"},
    {DockArea::Left, "Left"},
    {DockArea::Right, "Right"},
}};

} // namespace

QString dockAreaName(DockArea area)
{
    for (const auto &[value, name] : areaNames) {
        if (value == area)
            return QString::fromLatin1(name);
    }
    return {};
}

bool dockAreaFromName(const QString &name, DockArea &area)
{
    for (const auto &[value, text] : areaNames) {
        // Exact, case-sensitive match; an unknown name leaves `area` unchanged.
        if (name == QLatin1String(text)) {
            area = value;
            return true;
        }
    }
    return false;
}

} // namespace Toolbar
