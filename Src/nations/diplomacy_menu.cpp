#include "nations/diplomacy_menu.h"

// The diplomacy dialog is not written yet: no act can be carried out.
int showDiplomacyMenu(HWND) {
    return 0;
}
