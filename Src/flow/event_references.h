// The event references: numbers of the unit types, armaments, bases and commanders that the event
// scripts and the fixed story rules name, looked up again after every load and new game.
#pragma once

#include "platform/win/types.h"

void resolveEventReferences();

// The commanders the scripts and the new game's phase scripts name, found by the first four bytes
// (the surname) of their names. Reference 0 is the player's main fleet commander.
inline constexpr int kCommanderRefCount = 13;
// A reference whose name no commander of the running scenario bears.
inline constexpr BYTE kNoCommanderRef = 0xFF;
// The commander number of reference n, or kNoCommanderRef (also for n outside 0-12).
BYTE getCommanderRef(int n);
// The cp932 surname reference n looks for (four bytes), or null outside 0-12.
const char* commanderRefName(int n);
