// Starting a new game: from a numbered scenario's prepared game, from the fixed test scenario, by
// restarting the scenario of the current phase, or (developer key held) from a scenario file's
// own tables.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/win/types.h"

// Name table rows: "scen001.scn" to "scen009.scn" in rows 0-8, row 9 empty.
inline constexpr int kScenarioNameRows = 10;
inline constexpr int kScenarioNameSize = 14;
const char* scenarioFileName(int row);

// Scenario n (0-8) in phase n. 1 when the game was set up; 0 when the scenario could not be read
// (reported): the caller then stays where it is instead of starting a half-loaded game.
[[nodiscard]] int loadScenarioNo(int n);
[[nodiscard]] int loadTaimanScenario();
// Restarts the scenario of the current phase, in that phase.
[[nodiscard]] int loadCurrentScenario();

// Sets up a new game from the scenario file name (prepared game beside it, or its own tables with
// the developer key), then the phase script of the current phase. 1 on success; 0 when a file
// failed to load, reported, with the game not to be started.
int initGameFromScenario(const char* scenarioFile);

// The scenario file's record, country group, base table and commander table, then the data files
// the new record names. 1 when all of them were read whole.
[[nodiscard]] int loadScenarioTables(const char* scenarioFile);

// The data files the scenario record names, read for every new game and after every load: the
// event table, the unit types, both armament tables, the movement map and its route table. 1 when
// every one was read whole (a scenario whose route table file is neither listed in the tree nor
// there has no lanes); each that fails is reported, and the game that named them is not played:
// without its events, unit types, map or lanes it would play on as another game.
[[nodiscard]] int loadScenarioFiles();

// A new game's production lines: all cleared but the player's first lines in the phases that
// start with them under way (lines 0-2 in phases 1, 5, 7 and 8, lines 0-4 in phase 4).
void clearNewGameProductionLines(BYTE phase);

// The commander references (event references) whose commanders are lost when phase 6 or 7
// begins, and the one who becomes country 1's head of state in phase 6.
inline constexpr std::array<int, 7> kPhase6LostRefs = {6, 7, 8, 9, 10, 11, 12};
inline constexpr int kPhase6NewHeadRef = 3;
inline constexpr std::array<int, 2> kPhase7LostRefs = {10, 12};

// The phase script run at the end of every new game; p is the campaign phase.
void applyPhaseScript(BYTE phase);

// The squadron kind a one-ship test battle gives a ship of the kind byte: 2 for battleships and
// carriers, 1 cruisers, 3 and 4 the escorts, 6 transports, 5 anything else (submarines included).
WORD testBattleCorpsKind(BYTE unitKind);
// One ship of type a (country 0) against one of type b (country 1): every force of the major
// powers cleared, the two at war, a day battle at sea started, each ship in a squadron of its own
// entered into it, ProgressFlag::ShipTest set and the switch to the tactical battle posted. A scenario
// of fewer than two countries only has its forces cleared.
void setupTestBattle(WORD unitTypeA, WORD unitTypeB);
