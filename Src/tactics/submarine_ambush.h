// The submarine-area ambush: a ship or submarine standing in the waters round hidden submarines
// may take a torpedo from no unit in particular before it fires. The hit damages the troop, shows
// its explosion (scrolling the view to it and back), goes into the battle log as the unseen
// attacker's and, for a survivor, brings the secondary damage and the damage report.
#pragma once

#include "platform/win/types.h"

// The battle log's unseen attacker of an ambush: country 10 with troop 2040, armament 7, one shot.
inline constexpr WORD kAmbushCountry = 10;
inline constexpr WORD kAmbushTroop = 2040;
inline constexpr WORD kAmbushArmament = 7;

// One ambush roll against the troop: a hit with (100 - avoidance) / 2 percent. 1 while the troop
// is still there (missed or survived), 0 when the ambush destroyed it.
int rollTacHit(WORD country, WORD troop);
