#include "command/status_notices.h"

// The strategic list and headquarters windows are not written yet: there is nobody to tell.
void notifyStrListAll() {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListCountry(WORD) {}

// The strategic list window is not written yet: it keeps no entry to reset.
void resetStrListCountry(WORD) {}

// The strategic headquarters window is not written yet: there is nobody to tell.
void notifyStrHq() {}

// The strategic list window is not written yet: there is nobody to tell.
void selectStrListFleet(WORD, WORD, WORD) {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListBase(WORD, WORD) {}

// The strategic list window is not written yet: there is nobody to tell.
void notifyStrListFleet(WORD, WORD, WORD) {}
