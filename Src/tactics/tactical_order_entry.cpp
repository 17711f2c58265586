#include "tactics/tactical_order_entry.h"

// The order entry is not written yet: a click, a step back and a confirmation change nothing.
void forwardTacClick(HWND, WPARAM, LPARAM) {}

int stepBackTacPick() {
    return 0;
}

void confirmTacTarget() {}

// The developer's clearing comes with the order entry; until then the enemy stays.
void annihilateTacEnemies() {}
