#include "flow/armament_dialog.h"

// The armament dialog and its shell menus are not written yet: the button opens nothing.
int runArmamentDialog(HWND, int, int, WORD, WORD, int) {
    return 0;
}
