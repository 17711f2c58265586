#include "command/fleet_info_window.h"

// The fleet information window is not written yet: nothing is shown.
int showFleetInfoWindow(HWND) {
    return 0;
}
