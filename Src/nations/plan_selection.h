// The computer countries' choice of operation plans, and the target finders it shares with the
// player's operation proposals. A target is judged by giving it to a country for a moment in the
// base table and reading what that country, or its enemy, then reaches over its base network.
#pragma once

#include <span>

#include "platform/win/types.h"

// The answer of a finder that found nothing.
inline constexpr WORD kNoPlanTarget = 225;
// The offensive entries of a country's plan, two bytes each.
inline constexpr int kPlanEntries = 3;

// The country (a major power 1 to 4) picks its operation targets afresh: up to three occupation
// entries; a target's owner not yet at war with it is at war with it from now on, both ways.
void makeCompOperationPlan(WORD country);

// Country 1's opening targets: one of six fixed rows of bases, those of them the player holds, in
// the row's order. The number written (0 to 3; out holds at least 3).
int pickOpeningTargets(std::span<WORD> out);

// The front base (listBDfront with the link and hostility modes) whose capture adds most to what
// the country reaches, the value made noisy by 25 % in wide mode (1), else by 10 %, when country
// 1's "NYK", "SFC" and "WST" are passed over. kNoPlanTarget when none adds anything.
WORD pickBestGainTarget(WORD country, int linkMode, int hostility, int wide);
// The two best of the front bases of any owner but an ally, by gain with 25 % noise: the best
// first. The number written (0 to 2; out holds at least 2).
int pickTwoGainTargets(WORD country, int linkMode, std::span<WORD> out);
// The owned front base whose capture leaves its owner the least to reach, noisy as above.
WORD pickMostHarmTarget(WORD country, int linkMode, int hostility, int wide);
// A border port of a major enemy, next to one of the country's ports over the sea lanes, whose
// works are standing and whose loss leaves that enemy the least to reach (80-120 % noise).
WORD pickSeaRaidTarget(WORD country);
