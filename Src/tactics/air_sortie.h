// Air sortie and landing: starting a take-off with its refusals and a wait that shortens with
// experience, counting the wait down and putting the embarked unit on the map, the same placement
// that puts divisions ashore, a change of weapon load with its own wait, and a unit entering the
// battle at a map edge.
#pragma once

#include "platform/win/types.h"

inline constexpr int kEventPackChanged = 17;
inline constexpr int kEventAllLaunched = 18;
// The wait of a weapon change in battle, in turns.
inline constexpr WORD kChangePackWait = 60;

// Starts the take-off of the embarked unit: 1 started, 0 refused. A damaged deck or catapult is
// refused with a notice when announce is 1 (the player's order), silently otherwise.
[[nodiscard]] int takeoffTDairUnit(WORD country, WORD troop, int announce);
// Once a turn: counts the wait down, then launches (or, the carrier damaged or submerged, calls
// the sortie off).
void stepTDtakeoff(WORD country, WORD troop);
// Puts the embarked unit on the map at its carrier: an aircraft at the launch altitude, a division
// ashore on the first landing cell up, right, down or left. 1 placed, 0 not possible now.
[[nodiscard]] int launchTDcarried(WORD country, WORD troop);
// Back to carried: the took-off flag cleared and no wait.
void cancelTDtakeoff(WORD country, WORD troop);
// Loads shell kind k as the unit's weapon: refused (0) in a battle while it is being supplied or
// has taken off, else in a battle a wait of kChangePackWait; the unit is supplied in full.
[[nodiscard]] int changeTDpack(WORD country, WORD troop, BYTE kind);
// Once a turn: counts the change down and ends it.
void stepTDchangePack(WORD country, WORD troop);
// Sets the shell kind of the gun class with a full reload count; 1.
int loadTDgunHead(WORD country, WORD troop, WORD gunClass, BYTE kind);
// Brings the unit into the battle at the map edge behind heading d (0-7), at its highest class.
void placeTacTroop(WORD country, WORD troop, WORD heading);
