// Battle start and the tactical view settings: the tables a battle begins with and its music.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Prepares the tables for a new battle on tactical map n: the map, the weather, an empty tactical
// troop table and battle log, the clock at 10:00 (22:00 with the night flag, minute 0, the date
// kept) and one of progress flags 149 (4 draws in 10), 150 (4 in 10) and 151 (2 in 10).
void startTacticalBattle(WORD map, WORD weather, WORD night);

// The game track of the current battle: 9 once progress flag 92 is set; 8 at sea; 9 at the capital
// of a major power; 11 at a base with a standing building of kind 2, else 10.
std::uint32_t getTacMusicTrack();
