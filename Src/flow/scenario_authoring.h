// Building a scenario's starting forces the way the developer does it on a game set up from the
// scenario file's own tables: the reset of flags, ranks and scouting, the player's ships already on
// the slips, a deployment script, then the player's fleets moved to their opening positions. The
// content build runs it to make the prepared games.
#pragma once

#include "platform/win/types.h"

// Marks the unit types usable by technology, computes every base's scouting strength, clears every
// progress flag but the campaign phase's, numbers the attack priority ranks 0-6 in order, turns the
// scout display off and sets the four build switches from 9.
void resetForScenarioBuild();

// The ships already ordered in the player's yards at the start of the phase: three destroyers in
// phases 1, 5, 7 and 8, two battleships before them in phase 4; nothing in other phases. A type
// whose name is missing is reported and its order left out.
void enterPhaseProductionPresets(BYTE phase);

// The player's fleets 0, 1, 8 and 9 at their opening points at sea in phases 1, 5 and 8, fleets 0, 1
// and 8 in phase 4, with their squadrons and out of port; other phases leave them where the script
// put them.
void placePhaseFleets(BYTE phase);

// All of it around deployment script `scriptIndex` (0-13), in the current phase. The result is the
// script's (runDeployScript): 1 when it was read to its END_MARK.
int buildScenarioForces(int scriptIndex);
