// The base route table "WORLD.mov" that goes with the movement map "WORLD.MAP": sea lanes between
// neighbouring ports, from the ports of content/world/bases.tsv (columns no, code, name, x, y and
// port, found by the header line) over the movement map as the geography makes it.
#include <cstdlib>
#include <string>
#include <vector>

#include "content_registry.h"
#include "land_mask.h"
#include "move_map.h"
#include "sea_lanes.h"
#include "source_files.h"
#include "strategy/movement_map.h"

namespace {

constexpr const char* kBasesSource = "world/bases.tsv";
constexpr const char* kMoveMapFile = "WORLD.MAP";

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
    const char* wanted[] = {"no", "code", "name", "x", "y", "port"};
    int column[6] = {-1, -1, -1, -1, -1, -1};
    std::size_t width = 0;
    bool header = false;
    int next = 0, lineNumber = 0;
    for (const auto& line : mkdata::splitLines(text)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        const std::string where = std::string(kBasesSource) + ":" + std::to_string(lineNumber) + ": ";
        if (!header) {
            for (int c = 0; c < 6; ++c)
                for (std::size_t f = 0; f < fields.size(); ++f)
                    if (fields[f] == wanted[c] && column[c] < 0) column[c] = static_cast<int>(f);
            for (int c = 0; c < 6; ++c)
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
        if (port == 1) ports.push_back({no, field(1), x, y});
        ++next;
    }
    if (!header) return ctx.fail(std::string(kBasesSource) + ": no header line");
    return true;
}

bool makeRouteTable(mkdata::ContentContext& ctx) {
    std::vector<sealanes::Port> ports;
    if (!readPorts(ctx, ports)) return false;

    mkdata::Bytes maskText;
    if (!ctx.readSource(geography::kLandMaskSource, maskText)) return false;
    geography::LandMask mask;
    std::string error;
    if (!geography::parseLandMask(
            std::string_view(reinterpret_cast<const char*>(maskText.data()), maskText.size()), mask, error))
        return ctx.fail(std::string(geography::kLandMaskSource) + ": " + error);
    // The same derivation as the movement-map file, so the lanes follow exactly the sea it opens.
    geography::MoveMap map;
    std::vector<geography::Block> opened;
    if (!geography::deriveMoveMap(ctx, mask, map, opened)) return false;

    sealanes::RouteTable table;
    if (!sealanes::buildRouteTable(mask, map, ports, table, error))
        return ctx.fail(std::string(kBasesSource) + ": " + error);
    return ctx.writeGameFile(movTableFileName(kMoveMapFile), table.bytes());
}

} // namespace

QORV_CONTENT_MAKER(routetable, makeRouteTable);
