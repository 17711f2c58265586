// The tactical computer player: its per-run list of the running country's own troops, each with
// the class that decides which order steps look at it. The list exists only while a computer turn
// runs; outside one it is empty, and what searches it (a returning aircraft looking for a deck)
// finds nothing.
#pragma once

#include <cstddef>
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

// One enemy troop the run's strikes may take: the player's attack priority for its kind and its
// hull endurance of section 0.
struct TacAITarget {
    BYTE country;
    BYTE priority;
    WORD troop;
    WORD strength;
};
inline constexpr std::size_t kTacAITargetLimit = 5790;
inline constexpr std::size_t kTacAISubmarineLimit = 30;
inline constexpr std::size_t kTacAIClassCount = 12;

// Unit classes of the run's list.
inline constexpr BYTE kTacClassScout = 0;
inline constexpr BYTE kTacClassStrike = 1;
inline constexpr BYTE kTacClassASW = 2;
inline constexpr BYTE kTacClassFighter = 3;
inline constexpr BYTE kTacClassIdle = 5;
inline constexpr BYTE kTacClassGround = 9;
inline constexpr BYTE kTacClassTransport = 11;
// The class a unit kind gives (0 for a kind the table leaves out).
BYTE tacAIClassOfKind(BYTE kind);

// The run's enemy targets in the order the strikes weigh them (first = heaviest); empty outside a
// run. set installs a list for tests of the order steps.
std::span<const TacAITarget> viewTacAITargets();
void setTacAITargets(std::span<const TacAITarget> targets);
// The running country's relation toward another (3 war, 0 alliance), read once a run; outside a
// run it reads the country table.
BYTE tacAIRelation(WORD country, WORD other);
// The battle's base (its number, or -1 at sea) and whether it is a base the country may attack:
// one without an owner or with an owner at war with the country.
int tacBattleBase();
bool tacBaseIsHostile(WORD country);

// The computer's orders of one turn: full orders for a country 0 to 4, ground orders for a minor
// country 5 to 9.
void runTacAI(WORD country);
void runTacAIminor(WORD country);
