#include "battleui/tactical_info_window.h"

void setTacInfoProgressRed() {
    // Missing: the information window and its progress bar; there is nothing to colour yet.
}
