/*
 * Reads a terrain set's tab-separated table into a TerrainSetDesign and checks a design against
 * the game's own per-set building, cover and plain-ground lookups. kLooks is the one table behind
 * look names, building kinds and look cover, and it is indexed by the TerrainLook value.
 * readTerrainSet checks only form: the columns, the code range, duplicate and missing codes,
 * names, flag letters and the cover range. checkTerrainDesign then compares each code with
 * flagsOfLook, lookOfKind and the game's tables. Both append to the caller's errors vector and
 * return true only when they appended nothing.
 */
#include "tables/terrain_tables.h"

#include <utility>

#include "data/base_table.h"
#include "tables/source_table.h"

namespace tables {

namespace {

// One row per look: its name in the tables, the building kind whose cells carry it, and the cover
// it gives. A cover of -1 marks a building look, whose cover comes only from the game's cover
// table.
struct LookInfo {
    TerrainLook look;
    std::string_view name;
    BuildingKind buildingKind;
    int cover;
};

// info() indexes this array by the enum value, so the rows must stay in TerrainLook order; a new
// look needs its row at the matching position. For the land looks the cover rises in steps of 0,
// 20, 38 and 55.
constexpr LookInfo kLooks[] = {
    {TerrainLook::DeepSea, "deep sea", BuildingKind::None, 0},
    {TerrainLook::Shallows, "shallows", BuildingKind::None, 0},
    {TerrainLook::Beach, "beach", BuildingKind::None, 0},
    {TerrainLook::OpenGround, "open ground", BuildingKind::None, 0},
    {TerrainLook::Brush, "brush", BuildingKind::None, 20},
    {TerrainLook::Fields, "fields", BuildingKind::None, 20},
    {TerrainLook::Town, "town", BuildingKind::None, 20},
    {TerrainLook::Forest, "forest", BuildingKind::None, 38},
    {TerrainLook::Jungle, "jungle", BuildingKind::None, 38},
    {TerrainLook::BrokenHills, "broken hills", BuildingKind::None, 38},
    {TerrainLook::Mountains, "mountains", BuildingKind::None, 55},
    {TerrainLook::Rock, "rock", BuildingKind::None, 55},
    {TerrainLook::Headquarters, "headquarters", BuildingKind::Headquarters, -1},
    {TerrainLook::Airfield, "airfield", BuildingKind::Airfield, -1},
    {TerrainLook::Port, "port", BuildingKind::Port, -1},
    {TerrainLook::Battery, "battery", BuildingKind::Battery, -1},
    {TerrainLook::Radar, "radar", BuildingKind::Radar, -1},
    {TerrainLook::Capital, "capital", BuildingKind::Capital, -1},
    {TerrainLook::Factory, "factory", BuildingKind::Factory, -1},
    {TerrainLook::KeyFactory, "key factory", BuildingKind::KeyFactory, -1},
    {TerrainLook::SpecialWorks, "special works", BuildingKind::SpecialWorks, -1},
    {TerrainLook::FuelTanks, "fuel tanks", BuildingKind::FuelTank, -1},
    {TerrainLook::Lock, "lock", BuildingKind::Lock, -1},
};

// There is no range check, so look must be one of the enum's 23 declared values, one for each row
// of kLooks.
const LookInfo& info(TerrainLook look) {
    return kLooks[static_cast<std::size_t>(look)];
}

// The order of this array fixes the order in which flagLetters writes the letters, so SUADL is the
// spelling used in messages.
constexpr std::pair<char, WORD> kFlagLetters[] = {{'S', kTerrainShips},
                                                  {'U', kTerrainSubmarines},
                                                  {'A', kTerrainAircraft},
                                                  {'D', kTerrainOthers},
                                                  {'L', kTerrainLanding}};

// "-" means no flags and an empty cell is rejected. Each character must be one of the five letters
// and may appear only once, so "SUA" gives ships, submarines and aircraft, while "SS" or "SX"
// fail. out is zeroed first and may hold some bits after a failure.
bool parseFlags(std::string_view text, WORD& out) {
    out = 0;
    if (text == "-") return true;
    if (text.empty()) return false;
    for (char c : text) {
        bool known = false;
        for (const auto& [letter, bit] : kFlagLetters) {
            if (c != letter) continue;
            if ((out & bit) != 0) return false;
            out |= bit;
            known = true;
        }
        if (!known) return false;
    }
    return true;
}

// This is the inverse of parseFlags in SUADL order: ships plus aircraft gives "SA" and 0 gives
// "-", so the output parses back to the same bits.
std::string flagLetters(WORD flags) {
    std::string s;
    for (const auto& [letter, bit] : kFlagLetters)
        if ((flags & bit) != 0) s += letter;
    return s.empty() ? "-" : s;
}

// The flags a look admits: water ships, submarines and aircraft (the landing search fills the sea
// over cells that admit both ships and submarines); beaches land units and are where landings go;
// port cells everything that moves; all other land divisions and aircraft.
WORD flagsOfLook(TerrainLook look) {
    switch (look) {
    case TerrainLook::DeepSea:
    case TerrainLook::Shallows:
        return kTerrainShips | kTerrainSubmarines | kTerrainAircraft;
    case TerrainLook::Beach:
        return kTerrainAircraft | kTerrainOthers | kTerrainLanding;
    case TerrainLook::Port:
        return kTerrainShips | kTerrainSubmarines | kTerrainAircraft | kTerrainOthers;
    default:
        return kTerrainAircraft | kTerrainOthers;
    }
}

// The look of a building kind's cells; a battery stands for an anti-aircraft battery too.
TerrainLook lookOfKind(BuildingKind kind) {
    if (kind == BuildingKind::AntiAircraftBattery) kind = BuildingKind::Battery;
    for (const LookInfo& l : kLooks)
        if (l.buildingKind == kind) return l.look;
    // When no look carries the kind, this falls back to open ground, so checkTerrainDesign then
    // requires an open-ground look for that code.
    return TerrainLook::OpenGround;
}

} // namespace

std::string terrainSource(int set) {
    // For example, set 2 gives "terrain/set2.tsv".
    return "terrain/set" + std::to_string(set) + ".tsv";
}

std::string_view terrainLookName(TerrainLook look) {
    return info(look).name;
}

BuildingKind terrainLookBuildingKind(TerrainLook look) {
    return info(look).buildingKind;
}

int terrainLookCover(TerrainLook look) {
    return info(look).cover;
}

int terrainShoreSide(std::string_view name) {
    // The sides are searched in a fixed order, so a name that holds two of them returns the first
    // in this order, not the first in the name: "west and north shore" gives 0.
    static constexpr std::string_view kSides[4] = {"north", "east", "south", "west"};
    for (int side = 0; side < 4; ++side)
        if (name.find(kSides[side]) != std::string_view::npos) return side;
    return -1;
}

bool readTerrainSet(std::string_view text, std::string_view file, TerrainSetDesign& out,
                    std::vector<std::string>& errors) {
    // errors may already hold messages from other sets, so success means this call appended
    // nothing, not that the vector is empty.
    const std::size_t before = errors.size();
    Table table;
    std::string error;
    if (!parseTable(text, table, error)) {
        errors.push_back(std::string(file) + ": " + error);
        return false;
    }
    // All five columns are looked up before returning, so a single run reports every missing
    // column. Rows are not read until then, because a missing column's index is -1.
    const char* const kColumns[] = {"code", "name", "look", "flags", "cover"};
    int column[5] = {};
    for (int i = 0; i < 5; ++i) {
        column[i] = table.column(kColumns[i]);
        if (column[i] < 0) errors.push_back(std::string(file) + ": no column " + kColumns[i]);
    }
    if (errors.size() != before) return false;

    std::array<bool, kTerrainCount> seen{};
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        const std::string where = std::string(file) + ":" + std::to_string(table.lineOf[r]) + ": ";
        // A row shorter than the header yields an empty field instead of reading past the row, and
        // the empty value then fails its own check.
        auto field = [&](int c) -> std::string_view {
            return static_cast<std::size_t>(column[c]) < row.size() ? std::string_view(row[column[c]]) : "";
        };
        int code = 0;
        // A bad or repeated code skips the row, so out is never written for it and the first row
        // with a code wins.
        if (!parseIndex(field(0), kTerrainCount, code)) {
            errors.push_back(where + "a code is 0 to 79");
            continue;
        }
        if (seen[code]) {
            errors.push_back(where + "code " + std::to_string(code) + " is already in the table");
            continue;
        }
        // From here on the row writes into out even when later fields fail, so out can be relied
        // on only when the function returns true.
        seen[code] = true;
        TerrainCode& c = out[code];
        c.name = std::string(field(1));
        if (c.name.empty()) errors.push_back(where + "the name is empty");
        bool known = false;
        for (const LookInfo& l : kLooks)
            if (l.name == field(2)) {
                c.look = l.look;
                known = true;
            }
        if (!known) errors.push_back(where + "no look \"" + std::string(field(2)) + "\"");
        if (!parseFlags(field(3), c.flags))
            errors.push_back(where + "flags are letters of SUADL, each once, or \"-\"");
        long long cover = 0;
        if (!parseInteger(field(4), 0, 99, cover)) errors.push_back(where + "the cover is 0 to 99");
        c.cover = static_cast<int>(cover);
    }
    // Each code 0-79 must appear exactly once: duplicates were caught above, and gaps are caught
    // here.
    for (int code = 0; code < static_cast<int>(kTerrainCount); ++code)
        if (!seen[code])
            errors.push_back(std::string(file) + ": code " + std::to_string(code) + " is missing");
    return errors.size() == before;
}

bool checkTerrainDesign(int set, const TerrainSetDesign& design, std::string_view file,
                        std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    auto fail = [&](int code, const std::string& message) {
        errors.push_back(std::string(file) + ": code " + std::to_string(code) + ": " + message);
    };
    // A cleared map is open sea, and placeBdD clears an unmatched building cell to plain ground.
    if (design[0].look != TerrainLook::DeepSea) fail(0, "must be deep sea");
    // The set's plain-ground code comes from the game, so the check names whichever code the game
    // uses for this set.
    const BYTE plain = getPlainGroundCode(static_cast<WORD>(set));
    if (design[plain].look != TerrainLook::OpenGround)
        fail(plain, "the set's plain ground must be open ground");

    for (int code = 0; code < static_cast<int>(kTerrainCount); ++code) {
        const TerrainCode& c = design[code];
        // The building kind of each code comes from the game's table for the set; the design must
        // agree with it and cannot define it.
        const BuildingKind kind = getBuildingKindOfCode(static_cast<WORD>(set), static_cast<BYTE>(code));
        if (kind != BuildingKind::None) {
            if (c.look != lookOfKind(kind))
                fail(code, "is the cell of building kind " + std::to_string(kindByte(kind)) + ": look \"" +
                               std::string(terrainLookName(lookOfKind(kind))) + "\"");
        } else if (terrainLookBuildingKind(c.look) != BuildingKind::None) {
            fail(code, "names no building in this set, so it cannot look like one");
        }
        // Flags follow from the look and are never chosen freely; for example, a Beach code must
        // read "ADL".
        const WORD flags = flagsOfLook(c.look);
        if (c.flags != flags)
            fail(code, std::string(terrainLookName(c.look)) + " takes flags " + flagLetters(flags));
        // There are two cover checks. The value must equal the game's cover table, and a land or
        // sea look (cover >= 0) must also equal the look's fixed cover, while building looks (-1)
        // skip the second check. For example, a forest code written with cover 38 when the game
        // gives 55 gets both messages.
        const int cover = getTerrainCover(static_cast<WORD>(set), static_cast<BYTE>(code));
        if (c.cover != cover) fail(code, "the cover is " + std::to_string(cover));
        const int lookCover = terrainLookCover(c.look);
        if (lookCover >= 0 && lookCover != cover)
            fail(code, std::string(terrainLookName(c.look)) + " gives cover " + std::to_string(lookCover) +
                           ", not " + std::to_string(cover));
    }
    return errors.size() == before;
}

} // namespace tables
