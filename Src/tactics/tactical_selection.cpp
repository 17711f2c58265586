#include "tactics/tactical_selection.h"

// The multi-selection is not written yet: there is never anything selected.
void initTacSelection() {}

void clearTacSelection(int) {}

void exitTacSelection() {}
