/*
 * Reads the base table into BasePlace records and the lanes table into pairs of port indices.
 * readPorts filters readBasePlaces' output down to ports, and readOceanLanes searches that ports
 * vector by code. Lanes must therefore be read after ports, and their indices point into that
 * vector, not at base numbers. Each reader appends to its output and stops at the first bad row
 * with a message that names the file and line.
 */
#include "tables/port_tables.h"

#include "data/base_table.h"
#include "data/movement_map.h"

namespace tables {

bool readBasePlaces(std::string_view text, std::vector<BasePlace>& bases, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    Table table;
    if (!parseTable(text, table, error)) return fail(std::string(kBasesSource) + ": " + error);
    auto where = [](int line) { return std::string(kBasesSource) + ":" + std::to_string(line) + ": "; };
    // The owner column is optional: without it no port has an owner.
    const char* wanted[] = {"no", "code", "name", "x", "y", "port", "owner"};
    // Only the first six names must be in the header; column[6] stays -1 when the header has no
    // owner column.
    constexpr int kRequired = 6;
    int column[7];
    for (int c = 0; c < 7; ++c) {
        column[c] = table.column(wanted[c]);
        if (c < kRequired && column[c] < 0)
            return fail(where(table.headerLine) + "the header has no column \"" + wanted[c] + "\"");
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& fields = table.rows[r];
        const std::string at = where(table.lineOf[r]);
        // A row needs at least as many fields as the header, so once the header names owner, every
        // row must carry an owner field.
        if (fields.size() < table.header.size())
            return fail(at + std::to_string(fields.size()) + " fields, the header has " +
                        std::to_string(table.header.size()));
        auto field = [&](int c) { return fields[static_cast<std::size_t>(column[c])]; };
        // The base number must equal the row's index among data rows, where comment and blank
        // lines do not count, so bases run 0, 1, 2 with no gaps.
        const int next = static_cast<int>(r);
        int no = 0, x = 0, y = 0, port = 0;
        if (!parseIndex(field(0), kMovBases, no) || no != next)
            return fail(at + "base number \"" + field(0) + "\" should be " + std::to_string(next) +
                        " (numbered from 0 in order, below " + std::to_string(kMovBases) + ")");
        if (!parseIndex(field(3), kStrMapWidth, x) || !parseIndex(field(4), kStrMapHeight, y))
            return fail(at + "the cell should lie within 800 x 400");
        if (!parseIndex(field(5), 2, port)) return fail(at + "port should be 0 or 1");
        if (field(1).empty()) return fail(at + "no code");
        int owner = -1;
        // Accepts 0 to kNoOwner; kNoOwner itself is stored as -1, the same as when the table has
        // no owner column.
        if (column[6] >= 0 && !parseIndex(field(6), kNoOwner + 1, owner))
            return fail(at + "owner should be a country 0-9 or 10 for none");
        bases.push_back({no, field(1), x, y, port == 1, owner == kNoOwner ? -1 : owner});
    }
    return true;
}

bool readPorts(std::string_view text, std::vector<Port>& ports, std::string& error) {
    std::vector<BasePlace> bases;
    if (!readBasePlaces(text, bases, error)) return false;
    // A port keeps its base number, so ports[i].base differs from i once any non-port base comes
    // before it.
    for (const BasePlace& b : bases)
        if (b.port) ports.push_back({b.base, b.code, b.x, b.y, b.owner});
    return true;
}

bool readOceanLanes(std::string_view text, const std::vector<Port>& ports, std::vector<OceanLane>& lanes,
                    std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    Table table;
    // parseTable's error goes into none and is dropped, because its only failure is a missing
    // header, which here means no lanes.
    std::string none;
    // A file of comments alone asks for none.
    if (!parseTable(text, table, none)) return true;
    auto where = [](int line) { return std::string(kLanesSource) + ":" + std::to_string(line) + ": "; };
    const int from = table.column("from"), to = table.column("to");
    if (from < 0 || to < 0)
        return fail(where(table.headerLine) + "the header should name the columns \"from\" and \"to\"");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& fields = table.rows[r];
        OceanLane lane{-1, -1};
        // End 0 fills lane.a from the from column and end 1 fills lane.b from the to column; a row
        // too short for a column is searched with an empty code.
        for (int end = 0; end < 2; ++end) {
            const std::size_t c = static_cast<std::size_t>(end == 0 ? from : to);
            const std::string code = c < fields.size() ? fields[c] : std::string();
            int& at = end == 0 ? lane.a : lane.b;
            // Searches linearly and stops at the first port with the code, because at leaves -1 on
            // a match.
            for (std::size_t p = 0; p < ports.size() && at < 0; ++p)
                if (ports[p].code == code) at = static_cast<int>(p);
            if (at < 0)
                return fail(where(table.lineOf[r]) + "\"" + code + "\" is the code of no port in " +
                            kBasesSource);
        }
        lanes.push_back(lane);
    }
    return true;
}

} // namespace tables
