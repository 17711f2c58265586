// The notices that tell the strategic list and headquarters windows their data changed. A notice
// reaches the list window's page only when that page is shown (for the shown country, or any with
// country 10); otherwise it is dropped.
#pragma once

#include "platform/win/types.h"

// The page shown is told everything changed (country 10, base 225, fleet 16, squadron 96).
void notifyStrListAll();
// The country page: the country's figures changed (10: any country).
void notifyStrListCountry(WORD country);
void notifyStrHq();
// The base page: the country's base changed (country 10 or base 225: any).
void notifyStrListBase(WORD country, WORD base);
// The fleet page: the country's fleet or squadron changed (country 10, fleet 16, squadron 96: any).
void notifyStrListFleet(WORD country, WORD fleet, WORD squadron);
// The sightings page: a report came in.
void notifyStrListSighting();
// The owned-ship page: the country's ships changed (country 10, base 225: any).
void notifyStrListShips(WORD country, WORD base);
// The fleet page selects the fleet (value 1) or squadron (0) of the country.
void selectStrListFleet(WORD country, WORD fleet, WORD value);
// The base page selects the base.
void selectStrListBase(WORD base);
// The country has fallen: the list window builds its bar anew (and shows country 0 when it showed
// that country).
void resetStrListCountry(WORD country);
