// Fleets and squadrons into and out of port (the return to the home port that ends a unit's
// movement, and the sortie that puts a unit in port out at its base's map point), and troops
// taken aboard a carrier.
#pragma once

#include "platform/win/types.h"

// The unit is deployed and in port at the base (its position holds the base in both halves). No
// existence check: the caller knows the unit is there.
void putFDinPort(WORD country, WORD fleet, WORD base);
void putCpDinPort(WORD country, WORD corps, WORD base);

// The fleet is deployed and in port at the country's home base, and so is each of its squadrons.
void returnFDtoBase(WORD country, WORD fleet);
// The same for one squadron.
void returnCpDtoBase(WORD country, WORD corps);

// Out of port: a fleet in port stands at its base's map point afterwards; every target slot is
// cleared, the long move and heading are 0 and the speed type is cruise; its squadrons leave port
// with it.
void stopFDmove(WORD country, WORD fleet);
// The same for one squadron.
void stopCpDmove(WORD country, WORD corps);

// The troop goes aboard the carrier: no squadron (225), troop type 2, carrier = carrier + 1.
void loadTDonCarrier(WORD country, WORD troop, WORD carrier);
