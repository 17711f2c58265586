// The event scripts' larger acts on the forces: a base handed over to another country, the
// reinforcement squadron of captured battleships, and the mystery fleet.
//
// Each makes what the tables have room for and stops at the first record it cannot get; it never
// uses a "none" number (fleet 16, squadron 96, troop 2040) as an index, and leaves no squadron or
// fleet behind without ships.
#pragma once

#include "platform/win/types.h"

// The base passes to the country. When it is the base coded "HWI", first: the forces there of its
// owner and the owner's allies go to the player's home base (its capital when the home base is
// not the player's), their fleets and squadrons into port there, and every division overrunning
// the base is destroyed.
void handOverEventBase(WORD base, WORD country);

// A squadron of the player's of captured battleships ("鹵獲戦艦"), as many as byte 4 of special
// date 3 says (at most 6), in port at the home base.
void makeReinforcementSquadron();

// The mystery fleet of country 3 ("謎の艦隊") at sea with its fixed squadrons, carried aircraft and
// divisions, and its four strategic targets.
void makeMysteryFleet();
