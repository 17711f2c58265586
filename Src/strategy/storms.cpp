#include "strategy/storms.h"

// The storm strikes and their report are not written yet: no fleet is struck.
void runStormEvents(StormReportWindow*, HWND, int) {}
