#include "tactics/tactical_mode.h"

BYTE gTacInputOpen = 0;

void refreshTacPanels() {
    // The tactical command bar modes and the information window's messages come with the tactical
    // mode's handler, which is not written yet; until then the panels stay as they are.
}
