#include "shipyard/unit_repair.h"

// The repair and refit dialogs are not written yet: nothing is shown and nothing is repaired.
void selectFleetRepair(HWND, WORD, WORD, WORD, int) {}

// The repair and refit dialogs are not written yet: nothing is shown and nothing is repaired.
void enterCorpsRepair(HWND, WORD, WORD, WORD, int) {}
