// The unit-type and armament tables of the scenarios, read from content/units/ (unit_types.tsv,
// guns.tsv, armaments.tsv) into the byte layouts the game reads, through the content context.
// Shared by the maker of the data files and the maker of the unit pictures, so that both work from
// the same figures.
#pragma once

#include <cstdint>
#include <vector>

#include "content_registry.h"
#include "tables/unit_tables.h"

namespace mkdata {

// The files as the scenarios name them (the scenario record's 14-byte name fields).
inline constexpr const char* kUnitTypeFileName = "UNITDATA.KTQ";
inline constexpr const char* kArmamentFileName = "ARMDATA1.KTQ";
inline constexpr const char* kArmamentFile2Name = "ARMDATA2.KTQ";

using UnitTables = tables::UnitTables;

// Reads and checks the three sources. False, with every problem reported through ctx (file, line
// and what is wrong), when any source is missing or wrong.
bool readUnitTables(ContentContext& ctx, UnitTables& out);

} // namespace mkdata
