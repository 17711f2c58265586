#include "command/fleet_info_window.h"

// The fleet information window is not written yet: nothing is shown.
LONG runFleetInfoWindow(FleetInfoWindow&, HWND, WORD, WORD, DWORD, BYTE) {
    return 0;
}

// The fleet information window is not written yet: nothing is shown.
int showFleetInfoWindow(HWND) {
    return 0;
}
