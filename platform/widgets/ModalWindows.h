#pragma once
// A modal window that the player minimises takes the program with it.
//
// A modal window blocks the windows under it. Minimised on its own it would
// leave them on the screen, dead to every click and key, and with no task
// bar the player could not bring it back. So minimising it minimises every
// window it blocks as well, and bringing back any of them (or activating
// one that stayed on the screen) brings the whole program back with the
// modal window on top and active.

namespace qv {

// Watches every window of the application from now on; calling it again
// does nothing. The application object does this for the program.
void keepMinimisedModalsReachable();

} // namespace qv
