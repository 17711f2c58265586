// The computer player's fleet, ground and landing orders. Only the landing cell and its search are
// here yet: the ground and fleet orders come with the rest of the computer player.
#pragma once

#include "platform/win/types.h"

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
