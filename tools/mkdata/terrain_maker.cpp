// The battle maps' terrain: content/terrain/set0.tsv to set3.tsv, checked against the game's rules,
// become game/LAND.KTQ (the flag words of sets 0-3, then the same for their night records 4-7),
// and game/TACMAP.KTQ gets its entry 0, the open sea of a battle away from any base.
#include <array>
#include <string>
#include <vector>

#include "content_registry.h"
#include "source_files.h"
#include "tables/terrain_tables.h"
#include "tactics/tactical_map.h"
#include "tactics/terrain_attributes.h"

namespace {

constexpr const char* kLandFile = "LAND.KTQ";
constexpr const char* kTacMapFile = "TACMAP.KTQ";

void appendWord(mkdata::Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The cell a unit arriving with heading d is put on: on the edge behind it (heading 0 runs north,
// so it comes in at the bottom middle; then clockwise), one cell in from the edge.
WORD entryCell(int heading) {
    constexpr int kMiddle = kTacMapSide / 2;
    constexpr int kNear = 1;
    constexpr int kFar = kTacMapSide - 2;
    constexpr int kCells[8][2] = {{kMiddle, kFar},  {kNear, kFar}, {kNear, kMiddle}, {kNear, kNear},
                                  {kMiddle, kNear}, {kFar, kNear}, {kFar, kMiddle},  {kFar, kFar}};
    return static_cast<WORD>(kCells[heading][0] | kCells[heading][1] << 8);
}

// A map of open sea, terrain set 0: ships come in from every side; divisions have nowhere to land.
mkdata::Bytes openSeaMap() {
    mkdata::Bytes entry;
    for (int d = 0; d < 8; ++d)
        appendWord(entry, entryCell(d));
    for (int d = 0; d < 8; ++d)
        appendWord(entry, 0);
    appendWord(entry, 0);
    entry.resize(kTacMapBlockSize, 0);
    return entry;
}

bool makeTerrain(mkdata::ContentContext& ctx) {
    std::array<tables::TerrainSetDesign, kTerrainSetCount> sets;
    bool ok = true;
    for (int s = 0; s < kTerrainSetCount; ++s) {
        const std::string file = tables::terrainSource(s);
        mkdata::Bytes text;
        if (!ctx.readSource(file, text)) return false;
        std::vector<std::string> errors;
        if (tables::readTerrainSet(mkdata::textOf(text), file, sets[s], errors))
            tables::checkTerrainDesign(s, sets[s], file, errors);
        for (const std::string& e : errors)
            ctx.fail(e);
        ok = ok && errors.empty();
    }
    if (!ok) return false;

    mkdata::Bytes land;
    for (int night = 0; night < 2; ++night)
        for (const tables::TerrainSetDesign& set : sets)
            for (const tables::TerrainCode& code : set)
                appendWord(land, code.flags);
    const std::vector<mkdata::Bytes> maps = {openSeaMap()};
    return ctx.writeGameFile(kLandFile, land) && ctx.writeRederContainer(ctx.gameDir() / kTacMapFile, maps);
}

} // namespace

QORV_CONTENT_MAKER(terrain, makeTerrain);
