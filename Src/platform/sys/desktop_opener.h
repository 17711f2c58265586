// Handing a file or URL to the desktop's opener (xdg-open), which finds the program that shows it.
#pragma once

#include <string>

namespace platform {

enum class DesktopOpen {
    Shown,    // the opener ended well, or is still busy showing it after the wait
    NoOpener, // no opener on the PATH
    Failed,   // the opener ended with an error: no program for the kind of file, or it failed
};

// How long the opener is given to report before it counts as showing the target: an opener that
// starts the browser itself may wait for the browser to close.
inline constexpr int kDesktopOpenerWaitMs = 3000;

// Runs the opener found on the PATH with the target and decides from its exit status. Never
// blocks for longer than waitMs; an opener still running then is left to run on its own.
DesktopOpen openWithDesktop(const std::string& target, int waitMs = kDesktopOpenerWaitMs);

// The executable of that name in the first folder of the PATH that has one; empty when none has.
std::string findOnPath(const std::string& name);

} // namespace platform
