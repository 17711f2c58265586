#include "command/fleet_organize_dialog.h"

// The organisation dialog is not written yet: nothing is shown and nothing changes.
int runFleetOrganizeDialog(HWND, WORD, WORD, WORD) {
    return 0;
}
