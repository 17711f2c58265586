#include "shipyard/fuel_loading.h"

// The fuel loading window is not written yet: nothing is shown and no fuel is taken aboard.
LONG runFuelLoadWindow(FuelLoadWindow&, HWND, WORD, WORD, int, int) {
    return 0;
}
