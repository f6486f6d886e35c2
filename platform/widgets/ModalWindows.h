#pragma once
// A modal window that the player minimises takes the program with it.
//
// A modal window blocks the windows under it. Minimised on its own it would
// leave them on the screen, dead to every click and key, and with no task
// bar the player could not bring it back. So minimising it minimises every
// window it blocks as well, and bringing back any of them (or activating
// one that stayed on the screen) brings the whole program back with the
// modal window on top and active.

class QWidget;

namespace qv {

// Raises and activates the window. On X the window manager is asked again
// once the X server has told its time of now: a request stamped with the
// time of the last event the program read is dropped where the focus has
// moved since, and then no window has the focus. For the activations the
// program asks for itself, not following a click or key of the player's.
void activateWindowNow(QWidget* w);

// Watches every window of the application from now on; calling it again
// does nothing. The application object does this for the program.
void keepMinimisedModalsReachable();

} // namespace qv
