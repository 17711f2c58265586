// The tactical computer player: its per-run list of the running country's own troops, each with
// the class that decides which order steps look at it. The list exists only while a computer turn
// runs; outside one it is empty, and what searches it (a returning aircraft looking for a deck)
// finds nothing.
#pragma once

#include <span>

#include "platform/win/types.h"

inline constexpr WORD kTacAIUnitLimit = 2040;

struct TacAIUnit {
    BYTE unitClass;
    WORD troop;
};

// The running turn's list, in tactical troop table order; empty outside a computer turn.
std::span<const TacAIUnit> viewTacAIUnits();
// Installs the list of a run (at most kTacAIUnitLimit entries; the rest are left out).
void setTacAIUnits(std::span<const TacAIUnit> units);
// Ends the run's list.
void clearTacAIUnits();

// The computer's orders of one turn: full orders for a country 0 to 4, ground orders for a minor
// country 5 to 9.
void runTacAI(WORD country);
void runTacAIminor(WORD country);
