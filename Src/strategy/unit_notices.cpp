#include "strategy/unit_notices.h"

int showUnitEventMessage(HWND, int, int, WORD, WORD, int) {
    // The notice dialog with its texts, layouts, timer and click-to-jump comes with the player
    // notifications, which are not written yet; until then the event passes unseen and nothing
    // was clicked.
    return 0;
}

// The production notices and their three texts are not written yet: the news passes unseen.
void showProductionDone(HWND, WORD, WORD, int) {}
