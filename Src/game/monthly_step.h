// The monthly step, run by the day step on the first of every month once the new date is stored:
// income, prof-points and reservists, technology points and the developments they unlock with
// their news, unit types becoming usable, the peacetime fall of confidence and the refill of the
// bases' stocks.
#pragma once

#include <array>

#include "platform/win/types.h"
#include "shell/shared_bitmaps.h"

inline constexpr int kTechNewsTemplate = 149;
inline constexpr int kTechNewsOkId = 1243;
inline constexpr int kTechNewsTimerId = 6;

// A development threshold no country reaches.
inline constexpr WORD kNeverThreshold = 30000;

// The monthly technology gain by game phase 0-8, alliance situation 0-3 and country 0-4.
using TechGainTable = std::array<std::array<std::array<BYTE, 5>, 4>, 9>;
extern const TechGainTable kTechGainTable;

// The player's alliance situation: 3 allied with countries 2 and 1, 1 with 2 alone, 2 with 3
// (not 2), 1 with 1 alone, else 0.
int getAllianceSituation();

void runMonthlyStep();

// The income message of the month.
void showMonthlyIncome(HWND window, DWORD points);
// The technology news dialog of a development code (0x100 rocket launcher, 0x80 proximity fuze,
// 0x81 its improvement, 0x40 base radar, 0x20 search radar, 4 fire-control radar, 2 jamming,
// anything else the ray device); only while the notices are on.
void showTechNews(HWND window, int code);
// The text and picture (0-3 in "NEWWPN.KTQ") of a news code.
const char* techNewsText(int code);
int techNewsPicture(int code);
