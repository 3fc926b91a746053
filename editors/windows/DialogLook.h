#pragma once

#include "platform/com/SlotGuard.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace Ilbrand {
class cSkin;
}
namespace Outside {
class LanguageManager;
}

// What the editors' dialogs share when they load and when a handler fails: the current skin,
// the texts of the current interface language, and their handlers' guards.
namespace Olmeret::DialogLook {

// The current skin; nothing when none is set or it cannot be read.
std::shared_ptr<Ilbrand::cSkin> currentSkin();

// The texts of the current interface language; nothing when its file is not in the languages
// folder or does not load. Errors reading the settings or the file are raised.
std::unique_ptr<Outside::LanguageManager> currentLanguage();

// A rectangle given in twips (15 to the pixel), as the dialogs' designs give positions.
QRect twips(int left, int top, int width, int height);
inline int twips(int length) { return length / 15; }

// The picture "Flag" that marks the default description language.
QIcon flagPicture();

// The guard of a handler of `dialog`: an error is shown in a critical box titled with the
// dialog's caption as it is then, "<description> (<number>)", a line break and the source
// followed by `label`, the handler's own (none where the handler adds no label).
Com::SlotGuard guard(QWidget *dialog, QString label = QString());

} // namespace Olmeret::DialogLook
