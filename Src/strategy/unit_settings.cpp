#include "strategy/unit_settings.h"

// The fleet settings dialog is not written yet: nothing is shown.
void openFDinfoFromMap(HWND, WORD, LPARAM) {}

// The squadron settings dialog is not written yet: nothing is shown.
void openCpDinfoFromMap(HWND, WORD, LPARAM) {}
