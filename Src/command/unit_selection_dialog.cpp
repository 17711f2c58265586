#include "command/unit_selection_dialog.h"

// The unit selection dialog is not written yet: nothing is shown and nothing is chosen, as when the
// player cancels.
int selectFleetsAtBase(HWND, const char*, int, int, WORD, WORD*, int* button) {
    if (button != nullptr) *button = kUnitSelectCancel;
    return 0;
}

// The grouped air view is not written yet: no group row exists, so none carries a slot.
BYTE getUnitSelGroupSlot(WORD) {
    return 0;
}
