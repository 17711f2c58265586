#include "shipyard/base_supply_dialog.h"

// The base supply dialog is not written yet: nothing is shown.
int openSupplyDialogFromMap(HWND, WORD, LPARAM) {
    return 0;
}
