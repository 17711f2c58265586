// Battle start and the tactical view settings: the tables a battle begins with and its music.
#pragma once

#include <cstdint>

// The game track of the current battle: 9 once progress flag 92 is set; 8 at sea; 9 at the capital
// of a major power; 11 at a base with a standing building of kind 2, else 10.
std::uint32_t getTacMusicTrack();
