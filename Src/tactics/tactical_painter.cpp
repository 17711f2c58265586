#include "tactics/tactical_painter.h"

void drawTacMap(int flag) {
    // The terrain tiles, unit marks and lines come with the tactical battle engine, which is not
    // written yet; until then the back buffer keeps what it holds and the redraw marks stay set.
    (void)flag;
}

BYTE gTacFlagFrame = 0;

// The unit information panel is not written yet: the pointer shows nothing.
void drawTroopInfoPanel(LPARAM) {}

void syncTacInfoPanel() {}
