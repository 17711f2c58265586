#include "battleui/battle_reports.h"

// The battle reports are not written yet: none is shown.
void showBattleOccurredReport(HWND, WORD, const WORD*) {}
void showBattleResultReport(HWND) {}
