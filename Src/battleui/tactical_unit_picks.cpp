#include "battleui/tactical_unit_picks.h"

// The troop pick's popup is not written yet: nothing is picked.
int selectTacTroop(HWND) {
    return 0;
}
