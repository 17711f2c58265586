// The computer countries' view of the world as two graphs over the bases: the node graph (six
// route nodes a base, some of them roads) and the sea graph (the six lane slots of each base in the
// route table). Searches give the planners their own networks, fronts and borders; the route orders
// send a fleet or squadron along a sea route leg by leg, and turn one round on its leg.
#pragma once

#include <cstdint>
#include <span>

#include "data/scenario_record.h"
#include "platform/win/types.h"

// One base reached by a search: its depth in links from the start and the index of the entry it
// was reached from. The start is entry 0 with depth 0 and parent 0.
struct NetworkEntry {
    BYTE base;
    BYTE depth;
    BYTE parent;
};
inline constexpr std::size_t kNetworkCapacity = kMaxBases;
// The first target word of a long move's leg: set up (the next base in the high word), and under way.
inline constexpr WORD kLegSetUp = 0xF0BE;
inline constexpr WORD kLegUnderWay = 0xF0BD;

// Bases held by the country (and, with allies 1, by its allies) that its land forces reach from the
// start (0: the capital, anything else: the home base) over the node graph, by increasing depth;
// another country's secret base is never entered. The number of entries written.
int listBDroadNetwork(WORD country, WORD start, std::span<NetworkEntry> out, int allies);

// Hostile bases next to the country's own and its allies' network, searched from the home base.
// Hostile: at war with the country (mode 0), and also unowned bases (mode 1), or any relation but
// alliance (mode 2). linkMode 1 takes only bases reached by road, 2 any link, 0 the sea front
// (below). The number of bases written (no more than out holds).
int listBDfront(WORD country, int linkMode, std::span<BYTE> out, int hostility);
// The front for ships: hostile bases linked to the network by a node that is not a road, then those
// on the sea lanes of the network (a base may come twice).
int listBDseaFront(WORD country, int linkMode, std::span<BYTE> out, int hostility);

// The country's (and, with allies 1, its allies') bases next to a base of a country at war with it,
// over the sea graph (graph 1) or the node graph; each enemy base counts for the first own base that
// reaches it. 0 when the home base is not the country's own.
int listBDborder(WORD country, std::span<BYTE> out, int allies, int graph);

// The bases a country's ships can reach from the start base over its own and its allies' ports,
// by increasing depth. A base where ships cannot stay, another country's secret base and, while
// the canal is closed (PanamaClosed), the base "PNM" are never entered. The number of entries written.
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
// Turns the fleet (isFleet 1) or squadron round on its present route leg: the route is walked
// backwards from the next day, the long move becomes what is left of the leg going back, and
// computer-thinking bit 0x80 is cleared. A leg without a lane or past its last point only clears
// the bit. Answers 1.
int setNextLongMove(WORD country, WORD index, int isFleet);
