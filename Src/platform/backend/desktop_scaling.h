// How a window shows the virtual desktop: sharp, at the largest whole-number scale that fits,
// centred between black bands; only a window smaller than the desktop shows it shrunk (its
// proportions kept). And the way back, from a point of the window to the desktop pixel shown there.
#pragma once

#include "platform/win/types.h"

namespace platform {

struct DesktopView {
    RECT picture; // where the desktop lies in the window's output pixels
    int scale;    // the whole-number scale, 0 when the desktop is shrunk to fit
};

// The view of a desktop of desktopWidth × desktopHeight in an output of outputWidth × outputHeight
// pixels.
DesktopView fitDesktopView(int outputWidth, int outputHeight, int desktopWidth, int desktopHeight);

// The desktop pixel shown under the point (x, y) of a window of windowWidth × windowHeight whose
// output has outputWidth × outputHeight pixels (more on a high-density display), held to the
// desktop; `inside` (when given) tells whether the point lies on the picture or on a band.
POINT windowPointToDesktop(const DesktopView& view, int windowWidth, int windowHeight, int outputWidth,
                           int outputHeight, int desktopWidth, int desktopHeight, int x, int y,
                           bool* inside = nullptr);

} // namespace platform
