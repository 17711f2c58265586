#include "strategy/unit_notices.h"

int showUnitEventMessage(HWND, int, int, WORD, WORD, int) {
    // The notice dialog with its texts, layouts, timer and click-to-jump comes with the player
    // notifications, which are not written yet; until then the event passes unseen and nothing
    // was clicked.
    return 0;
}
