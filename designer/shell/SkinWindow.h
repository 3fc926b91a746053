#pragma once

#include "platform/widgets/WindowSkin.h"
#include "settings/cSkin.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

// How a designer window takes the settings' skin.
namespace Halvane::General {

using SkinRules = std::initializer_list<Widgets::SkinGetterRule<Ilbrand::cSkin>>;
// What a window paints beyond its rules, given the same skin.
using SkinExceptions = std::function<void(const Ilbrand::cSkin &skin)>;

// Paints `window` with the settings' skin by `rules`, then runs `exceptions` with that skin;
// without a skin nothing changes. A getter that raises stops the exceptions but not the other
// rules, and its error is raised at the end.
void applySettingsSkin(QWidget *window, SkinRules rules, const SkinExceptions &exceptions = {});

// The same with its error reported as guard(label, false) reports it.
void skinWindow(QWidget *window, const QString &label, SkinRules rules, const SkinExceptions &exceptions = {});
// The same reported under the window's own title.
void skinWindow(QWidget *window, const QString &label, const QString &title, SkinRules rules,
                const SkinExceptions &exceptions = {});

} // namespace Halvane::General
