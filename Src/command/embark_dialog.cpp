#include "command/embark_dialog.h"

// The embark dialog is not written yet: nothing is shown and nothing changes.
int showEmbarkDialog(HWND, int, int, WORD) {
    return 0;
}
