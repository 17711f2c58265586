// The tactical computer player's memory: one weight of known enemy strength for each of the 64
// sectors of the battle map, kept between turns and battles and saved with the game.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr std::uint32_t kTacSectorCount = 64;

// The 64 weights twice, one copy after the other (128 bytes); 1 when written, 0 when a write failed.
int saveTacAIMemory(HANDLE file);
// Reads both copies; the second is the one kept. The map changes only when both read whole.
int loadTacAIMemory(HANDLE file);
// The room the free-space check reserves: 192.
std::uint32_t sizeTacAIMemory();

void clearTacAIMemory();
// The weights, for the computer player and for tests.
std::span<BYTE> viewTacSectorMap();
