// The computer countries' offensives (task forces sent out of port toward their plans' bases and
// their threatened borders) and their daily scouting and care of the units in port.
#pragma once

#include <span>

#include "platform/win/types.h"

// Computer-thinking bits of a fleet or squadron that the care in port serves, first match first.
inline constexpr BYTE kThinkNeedsSupply = 0x40;
inline constexpr BYTE kThinkNeedsAircraft = 0x20;
inline constexpr BYTE kThinkNeedsDock = 0x10;
inline constexpr BYTE kThinkMoreLegs = 0x80;

// The country's offensive day: divisions go aboard the transports of its fleets in port (two stay
// at each base), and the task forces in port (combat and transport squadrons, not busy) sail, half
// toward the bases of its plan, half toward the border bases it can least afford to lose; country 3
// sends them all against its plan. Always 1.
int launchCompOffensive(WORD country);
// Every computer country's units in port looked after and their scouts sent out; divisions whose
// overrun has failed fall back or, cut off on a friendly base, are lost. Always 1.
int runCompScouting();

// The country's border bases on the node graph, the ones whose loss would cost it the most
// production first (ties keep the search's order), into out. Their number.
int rankBorderBases(WORD country, std::span<BYTE> out);
// 1 when the weather where the troop is (its base, or its carrier's fleet or squadron) is fair or
// cloudy; 0 elsewhere and for a troop that is nowhere on the map.
int checkTDfairWeather(WORD country, WORD troop);
// Mode 0 supplies the ships of the fleet (isFleet 1) or squadron from the stock of the base where it
// lies; at the first ship the stock cannot serve, a computer country with more than 5,000 points buys
// the base 1,000 points of stock, and the answer is 0. Mode 1 puts every ship that needs it under
// repair. 1 when every ship was served.
[[nodiscard]] int supplyCompGroup(WORD country, WORD unit, int isFleet, int mode);
// Fills the carriers of the fleet or squadron with aircraft from stock; 1 when any took some.
int refitCompGroup(WORD country, WORD unit, int isFleet);
// Starts the unit's next route leg: a squadron that needs a dock, or a fleet most of whose
// squadrons need one (or a small fleet bound for a base not its own or an ally's).
void continueCompRoute(WORD country, WORD unit, int isFleet);
// Sends the fleet or squadron at the base toward a dock next to it on the sea graph (the last one
// found), else to a random friendly port next to it, else home.
void sendCompToDock(WORD country, WORD unit, WORD base, int isFleet);
