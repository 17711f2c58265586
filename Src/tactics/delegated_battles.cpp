#include "tactics/delegated_battles.h"

// The sinking reports are not written yet: nothing is reported.
void reportSinkings(HWND) {}
