// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line, and owner where the table has it) over the movement map as the
// geography makes it, with the ocean lanes content/world/lanes.tsv asks for, where it is present.
#include <filesystem>
#include <string>
#include <vector>

#include "content_registry.h"
#include "land_mask.h"
#include "move_map.h"
#include "sea_lanes.h"
#include "source_files.h"
#include "strategy/movement_map.h"
#include "tables/source_table.h"

namespace {

constexpr const char* kBasesSource = "world/bases.tsv";
constexpr const char* kLanesSource = "world/lanes.tsv";
constexpr int kNoOwner = 10;

// The ports of the base table. False, with a message naming the line, on a table out of form.
bool readPorts(mkdata::ContentContext& ctx, std::vector<sealanes::Port>& ports) {
    mkdata::Bytes text;
    if (!ctx.readSource(kBasesSource, text)) return false;
    tables::Table table;
    std::string error;
    if (!tables::parseTable(mkdata::textOf(text), table, error))
        return ctx.fail(std::string(kBasesSource) + ": " + error);
    auto where = [](int line) { return std::string(kBasesSource) + ":" + std::to_string(line) + ": "; };
    // The owner column is optional: without it no port has an owner.
    const char* wanted[] = {"no", "code", "name", "x", "y", "port", "owner"};
    constexpr int kRequired = 6;
    int column[7];
    for (int c = 0; c < 7; ++c) {
        column[c] = table.column(wanted[c]);
        if (c < kRequired && column[c] < 0)
            return ctx.fail(where(table.headerLine) + "the header has no column \"" + wanted[c] + "\"");
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& fields = table.rows[r];
        const std::string at = where(table.lineOf[r]);
        if (fields.size() < table.header.size())
            return ctx.fail(at + std::to_string(fields.size()) + " fields, the header has " +
                            std::to_string(table.header.size()));
        auto field = [&](int c) { return fields[static_cast<std::size_t>(column[c])]; };
        const int next = static_cast<int>(r);
        int no = 0, x = 0, y = 0, port = 0;
        if (!tables::parseIndex(field(0), sealanes::kBases, no) || no != next)
            return ctx.fail(at + "base number \"" + field(0) + "\" should be " + std::to_string(next) +
                            " (numbered from 0 in order, below " + std::to_string(sealanes::kBases) + ")");
        if (!tables::parseIndex(field(3), geography::kMapColumns, x) ||
            !tables::parseIndex(field(4), geography::kMapRows, y))
            return ctx.fail(at + "the cell should lie within 800 x 400");
        if (!tables::parseIndex(field(5), 2, port)) return ctx.fail(at + "port should be 0 or 1");
        if (field(1).empty()) return ctx.fail(at + "no code");
        int owner = -1;
        if (column[6] >= 0 && !tables::parseIndex(field(6), kNoOwner + 1, owner))
            return ctx.fail(at + "owner should be a country 0-9 or 10 for none");
        if (port == 1) ports.push_back({no, field(1), x, y, owner == kNoOwner ? -1 : owner});
    }
    return true;
}

// The ocean lanes: a header line, then one lane a line, the codes of its two ports in the columns
// "from" and "to". A missing file asks for none.
bool readOceanLanes(mkdata::ContentContext& ctx, const std::vector<sealanes::Port>& ports,
                    std::vector<sealanes::OceanLane>& lanes) {
    if (!std::filesystem::exists(ctx.contentDir() / kLanesSource)) return true;
    mkdata::Bytes text;
    if (!ctx.readSource(kLanesSource, text)) return false;
    tables::Table table;
    std::string error;
    // A file of comments alone asks for none.
    if (!tables::parseTable(mkdata::textOf(text), table, error)) return true;
    auto where = [](int line) { return std::string(kLanesSource) + ":" + std::to_string(line) + ": "; };
    const int from = table.column("from"), to = table.column("to");
    if (from < 0 || to < 0)
        return ctx.fail(where(table.headerLine) + "the header should name the columns \"from\" and \"to\"");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& fields = table.rows[r];
        sealanes::OceanLane lane{-1, -1};
        for (int end = 0; end < 2; ++end) {
            const std::size_t c = static_cast<std::size_t>(end == 0 ? from : to);
            const std::string code = c < fields.size() ? fields[c] : std::string();
            int& at = end == 0 ? lane.a : lane.b;
            for (std::size_t p = 0; p < ports.size() && at < 0; ++p)
                if (ports[p].code == code) at = static_cast<int>(p);
            if (at < 0)
                return ctx.fail(where(table.lineOf[r]) + "\"" + code + "\" is the code of no port in " +
                                kBasesSource);
        }
        lanes.push_back(lane);
    }
    return true;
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
        return ctx.fail(std::string(kBasesSource) + ": " + error);
    return ctx.writeGameFile(movTableFileName(geography::kMoveMapFile), table.bytes());
}

} // namespace

QORV_CONTENT_MAKER(routetable, makeRouteTable);
