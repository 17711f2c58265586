// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line, and owner where the table has it) over the movement map as the
// geography makes it, with the ocean lanes content/world/lanes.tsv asks for, where it is present.
//
// A lane takes the port's route-node slot of the same number, where the world maker then puts its
// roads in the slots left free. A port none of whose lanes would lead to the base of its first road
// (the first of the world maker's slot order, landroads::inSlotOrder) keeps one slot for
// that road: it takes five lanes at most, so that a coast is never cut off by land from its own
// hinterland by its lanes (釜山's six lanes, to Japan, 大連 and the coast of China, would leave no
// slot for the road to 京城).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/movement_map.h"
#include "land_mask.h"
#include "land_roads.h"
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

// The ports whose lanes leave no slot for the road they need first: each has a base of its own
// land within a short road's reach, and none of its lanes leads to the base of its first road (a
// lane to it carries its road too). Indices into the ports.
std::vector<std::size_t> portsShortOfARoad(const sealanes::RouteTable& table,
                                           std::span<const sealanes::Port> ports,
                                           const std::vector<landroads::Pair>& pairs) {
    const auto order = landroads::inSlotOrder(pairs);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const auto base = static_cast<std::size_t>(ports[i].base);
        // The road the world maker gives the port first: its first in the slot order.
        const auto first = std::ranges::find_if(order, [&](const landroads::Pair* p) {
            return p->takesSlots() && (p->a == base || p->b == base);
        });
        if (first == order.end()) continue;
        const std::size_t other = (*first)->a == base ? (*first)->b : (*first)->a;
        bool roadFree = false, laneCarriesRoad = false;
        for (int slot = 0; slot < sealanes::kSlots; ++slot) {
            const int head = table.heads[base * sealanes::kSlots + static_cast<std::size_t>(slot)];
            if (head == 0)
                roadFree = true;
            else
                laneCarriesRoad = laneCarriesRoad || static_cast<std::size_t>(head - 1) == other;
        }
        if (!roadFree && !laneCarriesRoad) out.push_back(i);
    }
    return out;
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

    // Every base's place, for the roads the ports keep a slot for.
    mkdata::Bytes text;
    std::vector<tables::BasePlace> bases;
    std::string error;
    if (!ctx.readSource(tables::kBasesSource, text)) return false;
    if (!tables::readBasePlaces(mkdata::textOf(text), bases, error)) return ctx.fail(error);
    std::vector<landroads::Place> places;
    for (const tables::BasePlace& b : bases)
        places.push_back({b.x, b.y, b.owner});
    const std::vector<landroads::Pair> pairs = landroads::pairsOnOneLand(places, mask);

    // Built again with a slot kept at each port found short of one, until none is (a port that keeps
    // a slot always has one free, so each round keeps slots at new ports).
    sealanes::RouteTable table;
    for (;;) {
        if (!sealanes::buildRouteTable(mask, map, ports, ocean, table, error))
            return ctx.fail(std::string(tables::kBasesSource) + ": " + error);
        const auto shortOfARoad = portsShortOfARoad(table, ports, pairs);
        if (shortOfARoad.empty()) break;
        for (std::size_t i : shortOfARoad) {
            ports[i].maxLanes = sealanes::kSlots - 1;
            ctx.note(ports[i].code + " keeps a slot for a road");
        }
    }
    return ctx.writeGameFile(movTableFileName(geography::kMoveMapFile), table.bytes());
}

} // namespace

QORV_CONTENT_MAKER(routetable, makeRouteTable);
