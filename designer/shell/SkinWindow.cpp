/*
 * Reads the skin from the settings and paints a window with it. The two skinWindow overloads run
 * the same step inside guard, reporting errors under a label and, in the second, the window's
 * title.
 */
#include "designer/shell/SkinWindow.h"

#include "designer/shell/ErrorReport.h"
#include "settings/cSettings.h"

#include <memory>

namespace Halvane::General {

void applySettingsSkin(QWidget *window, SkinRules rules, const SkinExceptions &exceptions)
{
    const std::shared_ptr<Ilbrand::cSkin> skin = Ilbrand::cSettings().GetSkin();
    // No skin in the settings: the window keeps its look and the exceptions do not run.
    if (!skin)
        return;
    Widgets::applySkin(window, skin, rules);
    // Runs after applySkin has painted the rules, with the same skin object.
    if (exceptions)
        exceptions(*skin);
}

void skinWindow(QWidget *window, const QString &label, SkinRules rules, const SkinExceptions &exceptions)
{
    guard(label, false)([&] { applySettingsSkin(window, rules, exceptions); });
}

void skinWindow(QWidget *window, const QString &label, const QString &title, SkinRules rules,
                const SkinExceptions &exceptions)
{
    guard(label, false, title)([&] { applySettingsSkin(window, rules, exceptions); });
}

} // namespace Halvane::General
