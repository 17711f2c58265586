// The corps member list of the tactical list window: the ships of one squadron with their state and
// what they are doing. Only the action text, which the air units page and the unit information
// panel show as well, is here yet; the list dialog itself is not written.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// Bytes getTDactionText may write, the terminator included.
inline constexpr std::size_t kActionTextSize = 64;

// What the player's own troop is doing, as cp932 text into out (kActionTextSize bytes): getting
// ready to take off, returning, being supplied or re-armed, standing by, its order, or the name of
// its attack target ("目標撃破済み" once that is gone). Empty for another country's troop and for
// one carried aboard without a target.
void getTDactionText(WORD country, WORD troop, char* out);
