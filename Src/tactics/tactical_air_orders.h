// The computer player's air orders: scouting, strikes with their escorts, fighter patrols over
// their own decks, anti-submarine strikes, patrols for idle aircraft, the muster of strike
// aircraft at the map centre, and a berth for a returning aircraft that has none. They work on
// the running turn's unit list, target list and sector weights.
#pragma once

#include <array>
#include <span>

#include "platform/win/types.h"
#include "tactics/tactical_ai.h"

// Scouting flights toward the sectors least known first (weights 1-3, then 0, then the rest).
void launchTacScouts(WORD country, const std::array<BYTE, kTacAIClassCount>& classCounts);
// Strikes on the run's targets and on the buildings of a base the country may attack.
void orderTacStrikes(WORD country);
// The strike entry a draw of 0..W-1 picks, W = n(n + 1) / 2 + b: target i (below n) weighs n - i,
// each building (n + its index) weighs 1.
int pickStrikeEntry(int targets, int draw);
// A fighter of the run that may take off escorts the troop: the nearest within 80 units.
void assignTacEscort(WORD country, WORD escorted);
// Fighters that may take off patrol over their own carrier or base building, one in five a turn.
void launchTacPatrols(WORD country);
// Anti-submarine aircraft against the run's enemy submarines.
void launchTacASW(WORD country, std::span<const WORD> submarineKeys);
// Aircraft on the map without anything to do fly to a random sector.
void orderIdleAirPatrols(WORD country);
// Strike aircraft not yet in the battle gather at the map centre.
void musterTacStrikers(WORD country);
// Loads a weapon fitting the target class (0 building, 1 ship or ground troop, 2 submarine): 1
// when one was loaded, 0 when the unit has none and nothing changed.
[[nodiscard]] int chooseStrikeWeapon(WORD country, WORD troop, int targetClass);

// Finds a berth for the country's aircraft troop that has none: the airfield (a seaplane: the
// port) of the battle's base when the country owns it and the building stands, else the nearest
// troop of the running computer turn's list that is on the map and can take it aboard. 1 when the
// troop was given a berth, 0 when there is none.
[[nodiscard]] int autoEmbarkAirUnits(WORD country, WORD troop);
