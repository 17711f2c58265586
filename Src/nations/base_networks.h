// The computer countries' view of the sea lanes: breadth-first searches over the sea graph (the
// six lane slots of each base in the route table) and the orders that send a fleet or squadron
// along a route leg by leg. The node-graph searches (road networks, fronts and borders) come with
// the computer planners that use them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

// One base reached by a search: its depth in links from the start and the index of the entry it
// was reached from. The start is entry 0 with depth 0 and parent 0.
struct NetworkEntry {
    BYTE base;
    BYTE depth;
    BYTE parent;
};
inline constexpr std::size_t kNetworkCapacity = 225;

// The bases a country's ships can reach from the start base over its own and its allies' ports,
// by increasing depth. A base where ships cannot stay, another country's secret base and, while
// progress flag 137 is set, the base "PNM" are never entered. The number of entries written.
int listBDseaNetwork(WORD country, WORD start, std::span<NetworkEntry> out);

// The shortest sea route from start to destination through friendly ports; the destination itself
// may belong to anybody but must be a port. out[0] = start, out[1] = the next base, ... The number
// of bases on the route, 0 when there is none (or the destination is the start).
int findBDseaRoute(WORD country, WORD start, WORD destination, std::span<BYTE> out);

// Puts the fleet out of port on the leg from start toward next, on its way to the final base;
// computer-thinking bit 0x80 is set while legs remain after this one.
void setFDcompTarget(WORD country, WORD fleet, WORD start, WORD next, WORD final);
// The same one leg for a squadron.
void sendCpDalongRoute(WORD country, WORD corps, WORD start, WORD next);
