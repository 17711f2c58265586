// The notices that tell the strategic list and headquarters windows their data changed.
#pragma once

#include "platform/win/types.h"

void notifyStrListAll();
void notifyStrListCountry(WORD country);
void notifyStrHq();
// Tells the list window's fleet page which fleet (fleet flag 1) or squadron (0) is being shown.
void selectStrListFleet(WORD country, WORD number, WORD fleetFlag);
