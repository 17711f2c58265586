// The terrain design (content/terrain/set0.tsv to set3.tsv): for each terrain set, every map code
// 0-79 with its name, its look, the unit classes it admits and the cover it gives a division. The
// reader checks the form of a table; checkTerrainDesign checks a set against the rules the game
// relies on (see content/terrain/README.md).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_table.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "platform/win/types.h"

namespace tables {

// "terrain/setN.tsv".
std::string terrainSource(int set);

// How a code looks. Water, shore and open land first, then cover in rising steps, then the cells
// of buildings.
enum class TerrainLook : std::uint8_t {
    DeepSea,
    Shallows,
    Beach,
    OpenGround,
    Brush,
    Fields,
    Town,
    Forest,
    Jungle,
    BrokenHills,
    Mountains,
    Rock,
    Headquarters,
    Airfield,
    Port,
    Battery,
    Radar,
    Capital,
    Factory,
    KeyFactory,
    SpecialWorks,
    FuelTanks,
    Lock,
};

// The look's name in the tables ("deep sea", "broken hills", "key factory", ...).
std::string_view terrainLookName(TerrainLook look);
// The building kind whose cells have the look, BuildingKind::None for a look of the land or the sea.
BuildingKind terrainLookBuildingKind(TerrainLook look);
// The cover a look of the land or the sea gives (0, 20, 38 or 55); -1 for a building's look.
int terrainLookCover(TerrainLook look);

struct TerrainCode {
    std::string name;
    TerrainLook look = TerrainLook::DeepSea;
    WORD flags = 0;
    int cover = 0;
};

// The side of its cell a shore code's surf lies on, from the first of "north", "east", "south" and
// "west" its name holds: 0 north, 1 east, 2 south, 3 west, -1 when it names none. The tile draws
// its surf on that side, and the battle maps put the code where the land lies on that side.
int terrainShoreSide(std::string_view name);
using TerrainSetDesign = std::array<TerrainCode, kTerrainCount>;

// One set's table: a header naming the columns code, name, look, flags and cover, then one row for
// each code 0-79 in any order. Flags are letters: S ships, U submarines, A aircraft, D divisions
// and every other kind, L landing ("-" for none). Every mistake adds a message naming the file
// and line to errors; true when there was none.
bool readTerrainSet(std::string_view text, std::string_view file, TerrainSetDesign& out,
                    std::vector<std::string>& errors);

// The rules a set's design keeps: code 0 is deep sea and the set's plain ground open ground; the
// building codes of the set have their kind's look and no other code a building's look; the
// flags follow the look (deep sea and shallows SUA, beaches ADL, port cells SUAD, the rest AD);
// the cover is the game's cover table's, which for the land and the sea is the look's own.
// A broken rule adds a message naming the file and code.
bool checkTerrainDesign(int set, const TerrainSetDesign& design, std::string_view file,
                        std::vector<std::string>& errors);

} // namespace tables
