#include "strategy/unit_notices.h"

int showUnitEventMessage(HWND, int, int, WORD, WORD, int) {
    // The notice dialog with its texts, layouts, timer and click-to-jump comes with the player
    // notifications, which are not written yet; until then the event passes unseen and nothing
    // was clicked.
    return 0;
}

int showSupplyMessage(HWND, int, int, WORD, WORD, int) {
    // The supply notice (dialog 163) comes with the player notifications: until then the
    // resupply passes unseen.
    return 0;
}

void setUnitEventValues(WORD, WORD) {
    // Kept by the notices, which are not written yet.
}
