#pragma once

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
// the texts of the current interface language, and one guard for the handlers.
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

// Runs a handler of `dialog`; an error it raises is shown in a message box titled with the
// dialog's caption, so that no error leaves the handler. False when it raised.
bool guarded(QWidget *dialog, const std::function<void()> &handler);

} // namespace Olmeret::DialogLook
