#pragma once

class QWidget;

namespace Widgets {

// Moves a dialog or box that is about to show so that it sits centred over the window that
// opened it (its parent's window, else the active window), kept inside that window's screen.
// Without an opener it is centred on its screen. Called from the dialog's show event, once its
// size is known; the window system's own placement would shift a frameless dialog by a guessed
// frame and centre an ownerless one on the desktop.
void CentreOverOpener(QWidget *window);

// Moves a shown window that grew past its screen's free area back inside it; where it fits, it
// stays where it stands.
void KeepOnScreen(QWidget *window);

// For a dialog whose size is settled before it shows: centres it over its opener each time it
// shows.
void CentreWhenShown(QWidget *dialog);

} // namespace Widgets
