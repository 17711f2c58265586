// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line, and owner where the table has it) over the movement map as the
// geography makes it, with the ocean lanes content/world/lanes.tsv asks for, where it is present.
//
// A lane takes the port's route-node slot of the same number, where the world maker then puts its
// roads in the slots left free. A port's lanes give way to its roads where the slot order
// (landroads::planRoads, which the world maker follows) asks: a port none of whose lanes leads to the
// base of the first road the order gives it, or whose slots, all lanes, leave none for a leg of a
// road that passes a base on its line or for a road to a neighbour a few cells off, has a lane fewer
// in the next round, down to three, so that a coast is never cut off by land from its own hinterland
// by its lanes (釜山's six lanes, to Japan, 大連 and the coast of China, would leave no slot for the
// road to 京城); but not where the lane it gives up would leave a base reached by road or sea no
// longer reached (a port at the end of a bay, whose one lane leads to the port that gives it up, and
// which no other port, every one full, takes a lane to).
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

// A port gives lanes up to its roads down to this many.
constexpr int kFewestLanes = 3;

// The ports of the base table. False, with a message naming the line, on a table out of form.
bool readPorts(mkdata::ContentContext& ctx, std::vector<sealanes::Port>& ports) {
    mkdata::Bytes text;
    std::string error;
    if (!ctx.readSource(tables::kBasesSource, text)) return false;
    return tables::readPorts(mkdata::textOf(text), ports, error) || ctx.fail(error);
}

// The ports a lane of which gives way to a road in the slot order (landroads::planRoads, the world
// maker's own): indices into the ports.
std::vector<std::size_t> portsGivingALane(const landroads::RoadPlan& plan,
                                          std::span<const sealanes::Port> ports) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (std::ranges::binary_search(plan.lanesGivingWay, static_cast<std::size_t>(ports[i].base)))
            out.push_back(i);
    return out;
}

// The bases each base reaches along the node slots of the plan, its roads and lanes alike, as the
// day step's network search walks them (from a base to those its slots lead to): by base, one flag a
// base.
std::vector<std::vector<bool>> reachOf(const landroads::RoadPlan& plan) {
    const std::size_t n = plan.nodes.size();
    std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
    std::vector<std::size_t> stack;
    for (std::size_t from = 0; from < n; ++from) {
        std::vector<bool>& reached = reach[from];
        reached[from] = true;
        stack.assign(1, from);
        while (!stack.empty()) {
            const std::size_t b = stack.back();
            stack.pop_back();
            for (const std::uint8_t node : plan.nodes[b].slot)
                if (node != 0 && node <= n && !reached[node - 1u]) {
                    reached[node - 1u] = true;
                    stack.push_back(node - 1u);
                }
        }
    }
    return reach;
}

// Whether every base still reaches each base it reached before.
bool keepsJoined(const std::vector<std::vector<bool>>& before, const std::vector<std::vector<bool>>& after) {
    for (std::size_t from = 0; from < before.size(); ++from)
        for (std::size_t to = 0; to < before.size(); ++to)
            if (before[from][to] && !after[from][to]) return false;
    return true;
}

// How many lanes a port has in the table.
int lanesOf(const sealanes::RouteTable& table, const sealanes::Port& port) {
    int lanes = 0;
    for (int slot = 0; slot < sealanes::kSlots; ++slot)
        lanes += table.heads[static_cast<std::size_t>(port.base * sealanes::kSlots + slot)] != 0 ? 1 : 0;
    return lanes;
}

// The bases a base's lanes lead to in the table.
std::vector<int> laneEnds(const sealanes::RouteTable& table, int base) {
    std::vector<int> ends;
    for (int slot = 0; slot < sealanes::kSlots; ++slot)
        if (const int head = table.heads[static_cast<std::size_t>(base * sealanes::kSlots + slot)]; head != 0)
            ends.push_back(head - 1);
    return ends;
}

// The bases a base has a road to in the plan.
std::vector<int> roadEnds(const landroads::RoadPlan& plan, int base) {
    std::vector<int> ends;
    const landroads::Node& node = plan.nodes[static_cast<std::size_t>(base)];
    for (std::size_t slot = 0; slot < landroads::kSlots; ++slot)
        if ((node.roads & (1u << slot)) != 0) ends.push_back(node.slot[slot] - 1);
    return ends;
}

// What a round did at a port: the lanes it gave up and the roads that took slots at it, from the
// tables and the plans before and after.
std::string roundAtPort(const sealanes::Port& port, const std::vector<tables::BasePlace>& bases,
                        const sealanes::RouteTable& table, const sealanes::RouteTable& next,
                        const landroads::RoadPlan& plan, const landroads::RoadPlan& nextPlan) {
    // The codes of the bases in the one list that are not in the other.
    auto gone = [&](const std::vector<int>& from, const std::vector<int>& still) {
        std::string codes;
        for (const int b : from)
            if (std::ranges::find(still, b) == still.end())
                codes += (codes.empty() ? "" : ", ") + bases.at(static_cast<std::size_t>(b)).code;
        return codes;
    };
    const std::string lanes = gone(laneEnds(table, port.base), laneEnds(next, port.base));
    const std::string roads = gone(roadEnds(nextPlan, port.base), roadEnds(plan, port.base));
    std::string note = port.code + " gives a lane up (to " + lanes + ")";
    if (!roads.empty()) note += " and keeps a slot for a road (to " + roads + ")";
    return note;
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
        places.push_back({b.x, b.y, b.owner, b.port});
    const std::vector<landroads::Pair> pairs = landroads::pairsOnOneLand(places, mask);

    // Built again with a lane fewer at each port whose lanes the roads ask a slot of, until none
    // is asked (each round lowers some port's limit, and none below kFewestLanes, so the rounds end).
    // A round whose lanes would leave a base no longer reaching one it reached by road or sea is
    // tried again a port at a time: a port whose lane fewer cuts two bases apart keeps its lanes.
    sealanes::RouteTable table;
    if (!sealanes::buildRouteTable(mask, map, ports, ocean, table, error))
        return ctx.fail(std::string(tables::kBasesSource) + ": " + error);
    landroads::RoadPlan plan = landroads::planRoads(places, pairs, table.heads);
    std::vector<bool> keepsLanes(ports.size(), false);
    // The table with a lane fewer at each of the ports, where every base still reaches what it
    // reached; where one does not, cut, and the table and the ports' limits as they were. False where
    // the lanes cannot be made.
    auto fewerLanes = [&](const std::vector<std::size_t>& fewer, bool& cut) {
        cut = false;
        std::vector<sealanes::Port> tried = ports;
        for (const std::size_t i : fewer)
            tried[i].maxLanes = std::min(ports[i].maxLanes, lanesOf(table, ports[i])) - 1;
        sealanes::RouteTable next;
        if (!sealanes::buildRouteTable(mask, map, tried, ocean, next, error))
            return ctx.fail(std::string(tables::kBasesSource) + ": " + error);
        landroads::RoadPlan nextPlan = landroads::planRoads(places, pairs, next.heads);
        if (!keepsJoined(reachOf(plan), reachOf(nextPlan))) {
            cut = true;
            return true;
        }
        if (ctx.verbose())
            for (const std::size_t i : fewer)
                ctx.note(roundAtPort(ports[i], bases, table, next, plan, nextPlan));
        ports = std::move(tried);
        table = next;
        plan = std::move(nextPlan);
        return true;
    };
    for (;;) {
        std::vector<std::size_t> fewer;
        for (const std::size_t i : portsGivingALane(plan, ports))
            if (!keepsLanes[i] && std::min(ports[i].maxLanes, lanesOf(table, ports[i])) > kFewestLanes)
                fewer.push_back(i);
        if (fewer.empty()) break;
        bool cut = false;
        if (!fewerLanes(fewer, cut)) return false;
        if (!cut) continue;
        for (const std::size_t i : fewer) {
            if (!fewerLanes({i}, cut)) return false;
            if (cut) {
                keepsLanes[i] = true;
                ctx.note(ports[i].code + " keeps its lanes: a lane fewer would cut two bases apart");
            }
        }
    }
    return ctx.writeGameFile(movTableFileName(geography::kMoveMapFile), table.bytes());
}

} // namespace

QORV_CONTENT_MAKER(routetable, makeRouteTable);
