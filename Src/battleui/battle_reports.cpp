#include "battleui/battle_reports.h"

// The battle result reports are not written yet: none is shown.
void showBattleResultReport(HWND) {}
