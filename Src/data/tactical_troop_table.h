// The squadrons and troops taking part in the current battle, as UnitKey lists in the order they
// joined. A troop's place in the troop list is also its row in the tactical troop records.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kTacCorpsListSize = 960;
inline constexpr WORD kTacTroopListSize = 1000;

// Start-up allocates both lists (1), or gives 0 when memory is short.
[[nodiscard]] int allocTTT();
// 0 when the lists were never allocated.
int freeTTT();
// An empty table: both lists and counts zeroed.
void clearTTT();

// Appends a squadron; 1 when it was added, 0 after a range report or when the list is full.
[[nodiscard]] int setTTTcorps(WORD country, WORD corps);
// Appends a troop and gives it the tactical row equal to its place; 1 when it was added, 0 after a
// range report or when the battle already holds 1,000 troops (the troop then has no row here).
[[nodiscard]] int setTTTtroop(WORD country, WORD troop);

WORD getTTTcorpsCount();
// Entry index of the squadron list; an index past the count is reported and changes nothing.
void getTTTcorps(WORD index, WORD* country, WORD* corps);
WORD getTTTtroopCount();
void getTTTtroop(WORD index, WORD* country, WORD* troop);

// The save block, written only while a battle runs: both lists as u16-framed packed blocks, then
// the squadron and troop counts. load installs nothing unless the block was read whole and both
// counts fit their lists (1); otherwise the table stays as it was (0).
[[nodiscard]] int saveTTT(HANDLE file);
[[nodiscard]] int loadTTT(HANDLE file);
std::uint32_t sizeTTT();
