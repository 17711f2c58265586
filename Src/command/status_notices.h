// The notices that tell the strategic list and headquarters windows their data changed.
#pragma once

#include "platform/win/types.h"

void notifyStrListAll();
void notifyStrListCountry(WORD country);
void notifyStrHq();
// Puts the list window's entry of a country that has fallen back to its first state.
void resetStrListCountry(WORD country);
// Tells the list window's base page that the country's base changed (225: any base).
void notifyStrListBase(WORD country, WORD base);
// Tells the list window's fleet page that count fleets or squadrons from first changed.
void notifyStrListFleet(WORD country, WORD first, WORD count);
// Tells the list window's fleet page which fleet (fleet flag 1) or squadron (0) is being shown.
void selectStrListFleet(WORD country, WORD number, WORD fleetFlag);
