#include "shipyard/aircraft_improvement.h"

// The improvement list and dialog are not written yet: nothing is improved.
int openImproveAircraft(HWND) {
    return 0;
}
