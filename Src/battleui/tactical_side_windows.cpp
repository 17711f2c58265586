#include "battleui/tactical_side_windows.h"

// The tactical side windows are not written yet: none opens.
void openTacHq() {}

void openTacResult() {}

void openTacList() {}

// The list window is not written yet.
void notifyTacListAll() {}
