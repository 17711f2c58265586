// A request from the outside world to end the program now: SIGTERM (a logout, `kill`) and SIGINT
// (a shell's Ctrl+C). The game ends as its quit command ends it, without asking, so that the
// settings it writes on the way out are written. The window's close button still asks.
#pragma once

namespace platform {

// Installs the handlers for SIGTERM and SIGINT. The handler only sets a flag; the message loop
// acts on it the next time it looks for work.
void installTerminationSignals();
// True while a request waits to be acted on.
bool terminationRequested();
// How many requests came since the program started, acted on or not: what waits on the outside
// world (a reader of the log) gives up once one more comes.
unsigned terminationRequestCount();
// True once the program is on its way out: a request waits, or the quit is posted (its main window
// is gone). A dialog that cannot run then is no failure.
bool programEnding();
// Called by the message loop: acts on a waiting request once (the main window is destroyed, or
// the quit is posted when there is none).
void actOnTerminationRequest();

} // namespace platform
