// The ports of the base table (content/world/bases.tsv: the columns no, code, name, x, y and port,
// found by the header line, and owner where the table has it) and the ocean lanes asked for between
// them (content/world/lanes.tsv), as the route table maker reads them: only the columns it needs,
// so that a made-up world of a few ports needs no more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/movement_map.h"
#include "tables/source_table.h"

namespace tables {

inline constexpr const char* kBasesSource = "world/bases.tsv";
inline constexpr const char* kLanesSource = "world/lanes.tsv";

struct Port {
    int base = 0; // base number, below the route table's bases
    std::string code;
    int x = 0, y = 0; // strategic cell; its 2 x 2 block must be open sea, where a route may end
    int owner = -1;   // owner at the start of the 1941 scenarios; -1 (or 10, none) for no owner
    // The most lanes it takes: fewer than its slots where it gives lanes up to its roads.
    int maxLanes = kMovSlots;
};

// A base of the table, port or not: where it stands and who holds it.
struct BasePlace {
    int base = 0;
    std::string code;
    int x = 0, y = 0;
    bool port = false;
    int owner = -1; // as a port's
};

// A lane asked for by name between two ports (indices into the ports): the long ocean crossings
// that the nearest neighbours never give.
struct OceanLane {
    int a = 0, b = 0;
};

// The ports of the base table text, in base order. False, with a message naming the file and
// line, on a table out of form.
bool readPorts(std::string_view text, std::vector<Port>& ports, std::string& error);
// Every base of the table, in base order, read as readPorts reads the ports.
bool readBasePlaces(std::string_view text, std::vector<BasePlace>& bases, std::string& error);
// The ocean lanes of the lanes table text: a header line, then one lane a line, the codes of its
// two ports in the columns "from" and "to"; a text without a header asks for none. False, with a
// message, on a code of no port.
bool readOceanLanes(std::string_view text, const std::vector<Port>& ports, std::vector<OceanLane>& lanes,
                    std::string& error);

} // namespace tables
