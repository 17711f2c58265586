// The computer player's fleet, ground and landing orders: fleets and squadrons move sector by
// sector toward enemy strength they can match (or away from it), ground troops attack or hold the
// base's headquarters, and transports with troops aboard sail for a landing cell.
#pragma once

#include <array>

#include "platform/win/types.h"

// The 64 sectors by weight, greatest first (the first of equal weights keeps its place first).
using TacThreatOrder = std::array<BYTE, 64>;
TacThreatOrder buildTacThreatOrder();

// Goals for the country's fleets and independent squadrons.
void orderTacFleetMoves(WORD country);
// The next sector for the squadron (fleetMode 1: its whole fleet).
WORD chooseFleetSector(WORD country, WORD corps, int fleetMode, const TacThreatOrder& order);
// The hull endurance / 10 of the run's ships on the map in the fleet (fleetMode 1) or squadron.
WORD sumCorpsStrength(WORD country, WORD number, int fleetMode);
// Targets for the run's ground troops: the attack, in groups sharing a point unless assaulting.
void orderTacGroundAttack(WORD country);
// The next sector for a ground troop; below 150 endurance it moves away from the strongest.
WORD chooseGroundSector(WORD country, WORD troop, const TacThreatOrder& order);
// Ground troops go back to the base's headquarters.
void orderTacGroundDefence(WORD country);
// Transports with troops aboard sail for the landing cell.
void orderTacLanding(WORD country);

// The battle's landing cell, searched once a battle: a cell x of kLandingUnsearched means none is
// known yet.
inline constexpr BYTE kLandingUnsearched = 0xFF;
void getTacLandingCell(BYTE* xy);
void setTacLandingCell(BYTE x, BYTE y);
// Forgets the cell (x only), as every new battle does.
void resetTacLandingCell();

// In a battle at a base with a headquarters: the sea reached from the first ship entry cell off
// row and column 0, then the beach cells reached by land from the headquarters that allow a landing
// and lie beside that sea. One of them at random becomes the landing cell (mode 0), or in mode 1
// its first sea neighbour from a random start going up, right, down, left. Nothing found leaves
// the cell as it was.
void searchLandingPoint(int mode);
