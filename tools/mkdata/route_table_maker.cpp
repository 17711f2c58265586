// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line, and owner where the table has it) over the movement map as the
// geography makes it, with the ocean lanes content/world/lanes.tsv asks for, where it is present.
#include <filesystem>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/movement_map.h"
#include "land_mask.h"
#include "move_map.h"
#include "sea_lanes.h"
#include "source_files.h"
#include "tables/port_tables.h"

namespace {

// The ports of the base table. False, with a message naming the line, on a table out of form.
bool readPorts(mkdata::ContentContext& ctx, std::vector<sealanes::Port>& ports) {
    mkdata::Bytes text;
    std::string error;
    if (!ctx.readSource(tables::kBasesSource, text)) return false;
    return tables::readPorts(mkdata::textOf(text), ports, error) || ctx.fail(error);
}

// The ocean lanes asked for; a missing file asks for none.
bool readOceanLanes(mkdata::ContentContext& ctx, const std::vector<sealanes::Port>& ports,
                    std::vector<sealanes::OceanLane>& lanes) {
    if (!std::filesystem::exists(ctx.contentDir() / tables::kLanesSource)) return true;
    mkdata::Bytes text;
    std::string error;
    if (!ctx.readSource(tables::kLanesSource, text)) return false;
    return tables::readOceanLanes(mkdata::textOf(text), ports, lanes, error) || ctx.fail(error);
}

bool makeRouteTable(mkdata::ContentContext& ctx) {
    std::vector<sealanes::Port> ports;
    if (!readPorts(ctx, ports)) return false;
    std::vector<sealanes::OceanLane> ocean;
    if (!readOceanLanes(ctx, ports, ocean)) return false;

    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    // The same derivation as the movement-map file, so the lanes follow exactly the sea it opens.
    geography::MoveMap map;
    std::vector<geography::Block> opened;
    if (!geography::deriveMoveMap(ctx, mask, map, opened)) return false;

    sealanes::RouteTable table;
    std::string error;
    if (!sealanes::buildRouteTable(mask, map, ports, ocean, table, error))
        return ctx.fail(std::string(tables::kBasesSource) + ": " + error);
    return ctx.writeGameFile(movTableFileName(geography::kMoveMapFile), table.bytes());
}

} // namespace

QORV_CONTENT_MAKER(routetable, makeRouteTable);
