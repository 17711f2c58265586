// The battle maps' terrain: content/terrain/set0.tsv to set3.tsv, checked against the game's rules,
// become game/LAND.KTQ (the flag words of sets 0-3, then the same for their night records 4-7),
// and game/TACMAP.KTQ: entry 0 the open sea of a battle away from any base, entry n + 1 the map of
// base n (base_maps.h).
#include <array>
#include <string>
#include <vector>

#include "base_maps.h"
#include "content_registry.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "move_map.h"
#include "source_files.h"
#include "tables/terrain_tables.h"
#include "tables/world_tables.h"

namespace {

constexpr const char* kLandFile = "LAND.KTQ";
constexpr const char* kTacMapFile = "TACMAP.KTQ";

// Stores the low 16 bits of value little-endian, low byte first; higher bits are dropped. For
// example, 0x1234 appends 0x34 and then 0x12.
void appendWord(mkdata::Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A map of open sea, terrain set 0: ships come in from every side; divisions have nowhere to land.
mkdata::Bytes openSeaMap() {
    // The entry is built as eight words from openSeaEntryCell for directions 0 to 7, then eight
    // zero words and one more zero word. The resize then pads with zeros up to kTacMapBlockSize,
    // or cuts off anything beyond it.
    mkdata::Bytes entry;
    for (int d = 0; d < 8; ++d)
        appendWord(entry, static_cast<unsigned>(mkdata::openSeaEntryCell(d)));
    for (int d = 0; d < 8; ++d)
        appendWord(entry, 0);
    appendWord(entry, 0);
    entry.resize(kTacMapBlockSize, 0);
    return entry;
}

// Each base's battle map, in base order, from its land in basemaps.txt and its place, buildings
// and terrain set in the world tables.
bool appendBaseMaps(mkdata::ContentContext& ctx,
                    const std::array<tables::TerrainSetDesign, kTerrainSetCount>& sets,
                    std::vector<mkdata::Bytes>& maps) {
    // The world tables, the land mask and basemaps.txt are all read before the loop. A failure in
    // any of them returns false before any base map is appended.
    world::World w;
    std::string error;
    if (!world::readWorld(ctx.contentDir(), w, error)) return ctx.fail(error);
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    mkdata::Bytes text;
    if (!ctx.readSource(mkdata::kBaseMapsSource, text)) return false;
    std::vector<mkdata::BaseLand> lands;
    if (!mkdata::parseBaseLand(mkdata::textOf(text), lands, error))
        return ctx.fail(std::string(mkdata::kBaseMapsSource) + ": " + error);
    // Entries in basemaps.txt pair with world bases by index alone, so a count mismatch stops the
    // run rather than pairing bases wrongly.
    if (lands.size() != w.bases.size())
        return ctx.fail(std::string(mkdata::kBaseMapsSource) + " holds " + std::to_string(lands.size()) +
                        " bases, the world " + std::to_string(w.bases.size()) +
                        ": run tools/geography/make-basemaps.sh");
    bool ok = true;
    // A bad base is reported through ctx.fail and skipped, so one run lists every bad base. A
    // skipped base appends nothing, so later maps would shift down. The caller writes nothing
    // unless ok stays true.
    for (std::size_t i = 0; i < w.bases.size(); ++i) {
        const world::Base& b = w.bases[i];
        const mkdata::BaseLand& land = lands[i];
        if (land.code != b.code || land.x != b.x || land.y != b.y) {
            ok = ctx.fail(std::string(mkdata::kBaseMapsSource) + ": base " + std::to_string(i) + " is " +
                          land.code + " at " + std::to_string(land.x) + ", " + std::to_string(land.y) +
                          ", not " + b.code + " at " + std::to_string(b.x) + ", " + std::to_string(b.y) +
                          ": run tools/geography/make-basemaps.sh");
            continue;
        }
        if (!world::checkBuildingsPlaceable(b, error)) {
            ok = ctx.fail(error);
            continue;
        }
        mkdata::BaseMapRequest request;
        request.code = b.code;
        request.set = world::terrainSetOf(b);
        request.land = land;
        for (int q = 0; q < 4; ++q)
            request.quarterLevels[static_cast<std::size_t>(q)] = mask.level(b.x + (q & 1), b.y + (q >> 1));
        const geography::MapPosition at = mask.toMap(b.lon, b.lat);
        // Across the horizontal wrap the offset is taken the short way round. With C columns, a
        // difference of C - 0.5 becomes -0.5.
        double dx = at.x - b.x;
        if (dx > geography::kMapColumns / 2.0) dx -= geography::kMapColumns;
        if (dx < -geography::kMapColumns / 2.0) dx += geography::kMapColumns;
        // The offset is scaled by 32, so a quarter-cell offset (dx 0.25) gives placeX 8.
        request.placeX = dx * 32;
        request.placeY = (at.y - b.y) * 32;
        // Building slots holding BuildingKind::None are dropped. Endurance is not used here.
        for (const auto& [kind, endurance] : world::buildingsOf(b))
            if (kind != BuildingKind::None) request.buildingKinds.push_back(kind);
        mkdata::Bytes entry;
        if (!mkdata::makeBaseMap(request, sets[static_cast<std::size_t>(request.set)], entry, error)) {
            ok = ctx.fail(error);
            continue;
        }
        maps.push_back(std::move(entry));
    }
    return ok;
}

bool makeTerrain(mkdata::ContentContext& ctx) {
    std::array<tables::TerrainSetDesign, kTerrainSetCount> sets;
    bool ok = true;
    // A set file that cannot be read returns at once. Parse and design errors, however, are
    // gathered for all sets before stopping. The design check runs only on a set that parsed.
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
    // Nothing inside the loop depends on night. The second pass writes the same flag words again,
    // so each code costs 2 bytes twice.
    for (int night = 0; night < 2; ++night)
        for (const tables::TerrainSetDesign& set : sets)
            for (const tables::TerrainCode& code : set)
                appendWord(land, code.flags);
    // The open-sea entry goes in before appendBaseMaps pushes the bases in world order.
    std::vector<mkdata::Bytes> maps = {openSeaMap()};
    if (!appendBaseMaps(ctx, sets, maps)) return false;
    // LAND.KTQ is written first. If that write fails, TACMAP.KTQ is not attempted.
    return ctx.writeGameFile(kLandFile, land) && ctx.writeRederContainer(ctx.gameDir() / kTacMapFile, maps);
}

} // namespace

QORV_CONTENT_MAKER(terrain, makeTerrain);
