// The values the list windows and their notices take for "every one": every country, base, fleet
// or squadron, and the room a list of carried units needs.
#pragma once

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/scenario_record.h"
#include "platform/win/types.h"

inline constexpr WORD kAnyCountry = kMaxCountries;
inline constexpr WORD kAnyBase = kMaxBases;
inline constexpr WORD kAllFleets = kFleetsPerCountry;
inline constexpr WORD kAllSquadrons = kSquadronsPerPower;
// Room for every aircraft a list of carried units can name.
inline constexpr WORD kCarriedListSize = 2040;
