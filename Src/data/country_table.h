// Country table: one record per country, with relations, points and plans.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The country group: countries, plans, intelligence, force patterns, scout rings, production
// lines and weapon stock, in the save file as one group of blocks.
int allocCountryData();
int freeCountryData();
int loadCountryData(HANDLE file);
int saveCountryData(HANDLE file);
std::uint32_t sizeCountryData();
void snapCountryData(WORD country, int mode, int restore);

// 1 when the country takes part in the campaign.
BYTE checkCDenter(WORD country);

// The country's s-points (its technology level).
WORD getCDsPoint(WORD country);
// Relation of country a toward b: 0 alliance, 1 neutral, 2 ceasefire, 3 war.
BYTE getCDdiplo(WORD a, WORD b);
