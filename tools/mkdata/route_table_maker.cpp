// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line, and owner where the table has it) over the movement map as the
// geography makes it, with the ocean lanes content/world/lanes.tsv asks for, where it is present.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/base_table.h"
#include "land_mask.h"
#include "move_map.h"
#include "sea_lanes.h"
#include "source_files.h"
#include "strategy/movement_map.h"

namespace {

constexpr const char* kBasesSource = "world/bases.tsv";
constexpr const char* kLanesSource = "world/lanes.tsv";

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool toInt(const std::string& text, int limit, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v >= limit) return false;
    out = static_cast<int>(v);
    return true;
}

// The ports of the base table. False, with a message naming the line, on a table out of form.
bool readPorts(mkdata::ContentContext& ctx, std::vector<sealanes::Port>& ports) {
    mkdata::Bytes text;
    if (!ctx.readSource(kBasesSource, text)) return false;
    // The owner column is optional: without it no port has an owner.
    const char* wanted[] = {"no", "code", "name", "x", "y", "port", "owner"};
    constexpr int kRequired = 6;
    int column[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::size_t width = 0;
    bool header = false;
    int next = 0, lineNumber = 0;
    for (const auto& line : mkdata::splitLines(text)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        const std::string where = std::string(kBasesSource) + ":" + std::to_string(lineNumber) + ": ";
        if (!header) {
            for (int c = 0; c < 7; ++c)
                for (std::size_t f = 0; f < fields.size(); ++f)
                    if (fields[f] == wanted[c] && column[c] < 0) column[c] = static_cast<int>(f);
            for (int c = 0; c < kRequired; ++c)
                if (column[c] < 0) return ctx.fail(where + "the header has no column \"" + wanted[c] + "\"");
            width = fields.size();
            header = true;
            continue;
        }
        if (fields.size() < width)
            return ctx.fail(where + std::to_string(fields.size()) + " fields, the header has " +
                            std::to_string(width));
        auto field = [&](int c) { return fields[static_cast<std::size_t>(column[c])]; };
        int no = 0, x = 0, y = 0, port = 0;
        if (!toInt(field(0), sealanes::kBases, no) || no != next)
            return ctx.fail(where + "base number \"" + field(0) + "\" should be " + std::to_string(next) +
                            " (numbered from 0 in order, below " + std::to_string(sealanes::kBases) + ")");
        if (!toInt(field(3), geography::kMapColumns, x) || !toInt(field(4), geography::kMapRows, y))
            return ctx.fail(where + "the cell should lie within 800 x 400");
        if (!toInt(field(5), 2, port)) return ctx.fail(where + "port should be 0 or 1");
        if (field(1).empty()) return ctx.fail(where + "no code");
        int owner = -1;
        if (column[6] >= 0 && !toInt(field(6), kNoOwner + 1, owner))
            return ctx.fail(where + "owner should be a country 0-9 or 10 for none");
        if (port == 1) ports.push_back({no, field(1), x, y, owner == kNoOwner ? -1 : owner});
        ++next;
    }
    if (!header) return ctx.fail(std::string(kBasesSource) + ": no header line");
    return true;
}

// The ocean lanes: a header line, then one lane a line, the codes of its two ports in the columns
// "from" and "to". A missing file asks for none.
bool readOceanLanes(mkdata::ContentContext& ctx, const std::vector<sealanes::Port>& ports,
                    std::vector<sealanes::OceanLane>& lanes) {
    if (!std::filesystem::exists(ctx.contentDir() / kLanesSource)) return true;
    mkdata::Bytes text;
    if (!ctx.readSource(kLanesSource, text)) return false;
    int from = -1, to = -1, lineNumber = 0;
    bool header = false;
    for (const auto& line : mkdata::splitLines(text)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        const std::string where = std::string(kLanesSource) + ":" + std::to_string(lineNumber) + ": ";
        if (!header) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (fields[f] == "from" && from < 0) from = static_cast<int>(f);
                if (fields[f] == "to" && to < 0) to = static_cast<int>(f);
            }
            if (from < 0 || to < 0)
                return ctx.fail(where + "the header should name the columns \"from\" and \"to\"");
            header = true;
            continue;
        }
        sealanes::OceanLane lane{-1, -1};
        for (int end = 0; end < 2; ++end) {
            const std::size_t c = static_cast<std::size_t>(end == 0 ? from : to);
            const std::string code = c < fields.size() ? fields[c] : std::string();
            int& at = end == 0 ? lane.a : lane.b;
            for (std::size_t p = 0; p < ports.size() && at < 0; ++p)
                if (ports[p].code == code) at = static_cast<int>(p);
            if (at < 0) return ctx.fail(where + "\"" + code + "\" is the code of no port in " + kBasesSource);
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
