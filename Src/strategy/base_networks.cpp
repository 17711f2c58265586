#include "strategy/base_networks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_moves.h"

namespace {

constexpr BYTE kThinkingLegs = 0x80;

WORD baseCount() {
    return std::min<WORD>(getSDnumBase(), kNetworkCapacity);
}

// Countries 0-10 by one rule each, 10 being nobody.
using CountrySet = std::array<bool, kNoOwner + 1>;

CountrySet alliesOf(WORD country, bool withAllies) {
    CountrySet set{};
    const WORD countries = std::min<WORD>(getSDnumCountry(), kNoOwner);
    for (WORD c = 0; c < countries; ++c)
        set[c] = c == country || (withAllies && getCDdiplo(country, c) == kRelationAlliance);
    return set;
}

CountrySet hostileTo(WORD country, int hostility) {
    CountrySet set{};
    const WORD countries = std::min<WORD>(getSDnumCountry(), kNoOwner);
    for (WORD c = 0; c < countries; ++c) {
        if (c == country) continue;
        const BYTE relation = getCDdiplo(country, c);
        set[c] = hostility == 2 ? relation != kRelationAlliance : relation == kRelationWar;
    }
    set[kNoOwner] = hostility == 1 || hostility == 2;
    return set;
}

bool in(const CountrySet& set, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    return owner <= kNoOwner && set[owner];
}

// Neighbour slot `slot` of the base on one of the graphs: the base, or kNetworkCapacity for none.
WORD nodeNeighbour(WORD base, WORD slot) {
    const BYTE node = getBDnode(base, slot);
    return node == 0 ? kNetworkCapacity : static_cast<WORD>(node - 1);
}
static_assert(kNetworkCapacity == kMovBases, "a lane without a far end reads as no neighbour");

// The searches' common test: a base in play, not visited yet, and no secret of another country.
class Visits {
  public:
    explicit Visits(WORD country) : country_(country) {}
    bool admissible(WORD n) const {
        if (n >= baseCount() || visited_[n] || checkBDenter(n) != 1) return false;
        return !(checkBDscecret(n) == 1 && getBDnoCountry(n) != country_);
    }
    void visit(WORD n) { visited_[n] = true; }
    void clear() { visited_.fill(false); }

  private:
    WORD country_;
    std::array<bool, kNetworkCapacity> visited_{};
};

// Breadth-first over the sea lanes from start; stops at `destination` when it is reached
// (kNetworkCapacity: never). Ships do not put in at a stay-only port or, while it is closed, at
// the Panama base. The entries written, and in `found` the index of the destination's entry.
int searchSea(WORD country, WORD start, WORD destination, std::span<NetworkEntry> out, int& found) {
    found = -1;
    if (out.empty() || start >= baseCount()) return 0;
    const CountrySet friendly = alliesOf(country, true);
    const WORD closed =
        checkUDfGlobal(ProgressFlag::PanamaClosed) == 1 ? getEventBaseRef("PNM") : kNetworkCapacity;
    Visits visits(country);
    out[0] = {static_cast<BYTE>(start), 0, 0};
    visits.visit(start);
    std::size_t count = 1;
    for (std::size_t at = 0; at < count; ++at) {
        const NetworkEntry current = out[at];
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const WORD n = laneNeighbour(current.base, slot);
            if (n == kNetworkCapacity || !visits.admissible(n)) continue;
            if (checkBDstayPort(n) != 0 || n == closed) continue;
            const bool isDestination = n == destination;
            // Unfriendly ports stay unvisited: another friendly port may still lead past them.
            if (!isDestination && !in(friendly, n)) continue;
            if (count == out.size()) return static_cast<int>(count);
            out[count] = {static_cast<BYTE>(n), static_cast<BYTE>(current.depth + 1), static_cast<BYTE>(at)};
            visits.visit(n);
            if (isDestination) {
                found = static_cast<int>(count);
                return static_cast<int>(count + 1);
            }
            ++count;
        }
    }
    return static_cast<int>(count);
}

// Appends to a front list while it has room.
class FrontList {
  public:
    explicit FrontList(std::span<BYTE> out) : out_(out) {}
    void add(WORD base) {
        if (count_ < out_.size()) out_[count_++] = static_cast<BYTE>(base);
    }
    int count() const { return static_cast<int>(count_); }

  private:
    std::span<BYTE> out_;
    std::size_t count_ = 0;
};

// Depth-first from the home base over the links `neighbour` gives (node graph or sea lanes):
// hostile neighbours go to the list when `takes` accepts their link, friendly ones are searched on.
template <typename Neighbour, typename Takes>
void frontSearch(WORD country, int hostility, FrontList& list, Neighbour neighbour, Takes takes) {
    const WORD home = getCDnoBase(country);
    if (home >= baseCount()) return;
    const CountrySet friendly = alliesOf(country, true);
    const CountrySet hostile = hostileTo(country, hostility);
    Visits visits(country);
    std::vector<WORD> stack{home};
    visits.visit(home);
    while (!stack.empty()) {
        const WORD b = stack.back();
        stack.pop_back();
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const WORD n = neighbour(b, slot);
            if (n == kNetworkCapacity || !visits.admissible(n)) continue;
            visits.visit(n);
            if (in(hostile, n)) {
                if (takes(b, slot)) list.add(n);
            } else if (in(friendly, n)) {
                stack.push_back(n);
            }
        }
    }
}

DWORD word2(WORD low, WORD high) {
    return low | static_cast<DWORD>(high) << 16;
}

// The first lane slot of start that leads to next; 6 when none does.
WORD laneSlotTo(WORD start, WORD next) {
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        if (getMovHead(start, slot) == next + 1) return slot;
    }
    return kMovSlots;
}

} // namespace

int listBDroadNetwork(WORD country, WORD start, std::span<NetworkEntry> out, int allies) {
    const WORD from = start == 0 ? getCDnoCapital(country) : getCDnoBase(country);
    if (out.empty() || from >= baseCount()) return 0;
    const CountrySet friendly = alliesOf(country, allies == 1);
    Visits visits(country);
    out[0] = {static_cast<BYTE>(from), 0, 0};
    visits.visit(from);
    std::size_t count = 1;
    for (std::size_t at = 0; at < count; ++at) {
        const NetworkEntry current = out[at];
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const WORD n = nodeNeighbour(current.base, slot);
            // An unfriendly base stays unvisited: it may be reached again, and still not entered.
            if (n == kNetworkCapacity || !visits.admissible(n) || !in(friendly, n)) continue;
            if (count == out.size()) return static_cast<int>(count);
            out[count++] = {static_cast<BYTE>(n), static_cast<BYTE>(current.depth + 1),
                            static_cast<BYTE>(at)};
            visits.visit(n);
        }
    }
    return static_cast<int>(count);
}

int listBDfront(WORD country, int linkMode, std::span<BYTE> out, int hostility) {
    if (linkMode == 0) return listBDseaFront(country, linkMode, out, hostility);
    FrontList list(out);
    frontSearch(country, hostility, list, nodeNeighbour,
                [linkMode](WORD b, WORD slot) { return linkMode != 1 || checkBDnodeRoad(b, slot) == 1; });
    return list.count();
}

int listBDseaFront(WORD country, int, std::span<BYTE> out, int hostility) {
    FrontList list(out);
    frontSearch(country, hostility, list, nodeNeighbour,
                [](WORD b, WORD slot) { return checkBDnodeRoad(b, slot) != 1; });
    frontSearch(country, hostility, list, laneNeighbour, [](WORD, WORD) { return true; });
    return list.count();
}

int listBDborder(WORD country, std::span<BYTE> out, int allies, int graph) {
    const WORD home = getCDnoBase(country);
    if (home >= baseCount() || getBDnoCountry(home) != country) return 0;
    const CountrySet friendly = alliesOf(country, allies == 1);
    const CountrySet enemy = hostileTo(country, 0);
    FrontList list(out);
    Visits visits(country);
    std::vector<WORD> stack{home};
    visits.visit(home);
    while (!stack.empty()) {
        const WORD b = stack.back();
        stack.pop_back();
        bool border = false;
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const WORD n = graph == 1 ? laneNeighbour(b, slot) : nodeNeighbour(b, slot);
            if (n == kNetworkCapacity || !visits.admissible(n)) continue;
            visits.visit(n);
            if (in(friendly, n))
                stack.push_back(n);
            else if (in(enemy, n))
                border = true;
        }
        if (border) list.add(b);
    }
    return list.count();
}

int listBDseaNetwork(WORD country, WORD start, std::span<NetworkEntry> out) {
    int found = -1;
    return searchSea(country, start, kNetworkCapacity, out, found);
}

int findBDseaRoute(WORD country, WORD start, WORD destination, std::span<BYTE> out) {
    std::array<NetworkEntry, kNetworkCapacity> entries{};
    int found = -1;
    searchSea(country, start, destination, entries, found);
    if (found < 0) return 0;
    const int length = entries[static_cast<std::size_t>(found)].depth + 1;
    if (static_cast<std::size_t>(length) > out.size()) return 0;
    for (int at = found;; at = entries[static_cast<std::size_t>(at)].parent) {
        const NetworkEntry& e = entries[static_cast<std::size_t>(at)];
        out[e.depth] = e.base;
        if (at == 0) break;
    }
    return length;
}

void setFDcompTarget(WORD country, WORD fleet, WORD start, WORD next, WORD final) {
    stopFDmove(country, fleet);
    const DWORD slots[3] = {word2(kLegSetUp, next), word2(start, laneSlotTo(start, next)), word2(0, final)};
    for (WORD i = 0; i < 3; ++i)
        setFDstrTarget(country, fleet, i, &slots[i]);
    if (final == next)
        bresetFDcompThink(country, fleet, kThinkingLegs);
    else
        bsetFDcompThink(country, fleet, kThinkingLegs);
}

void sendCpDalongRoute(WORD country, WORD corps, WORD start, WORD next) {
    stopCpDmove(country, corps);
    const DWORD slots[3] = {word2(kLegSetUp, next), word2(start, laneSlotTo(start, next)), 0};
    for (WORD i = 0; i < 3; ++i)
        setCpDstrTarget(country, corps, i, &slots[i]);
}

int setNextLongMove(WORD country, WORD index, int isFleet) {
    auto get = [&](WORD slot) {
        DWORD v = 0;
        if (isFleet == 1)
            getFDstrTarget(country, index, slot, &v);
        else
            getCpDstrTarget(country, index, slot, &v);
        return v;
    };
    auto stopThinking = [&] {
        if (isFleet == 1)
            bresetFDcompThink(country, index, kThinkingLegs);
        else
            bresetCpDcompThink(country, index, kThinkingLegs);
    };
    const DWORD lane = get(1);
    const WORD step = static_cast<WORD>(get(2) & 0xFFFF);
    // A leg without a lane (slot 6: no sea link to the next base) or with its last point already
    // behind has nothing to turn round on: no leg starts, as the daily movement refuses such a
    // route too.
    if ((lane & 0xFFFF) >= kMovBases || lane >> 16 >= kMovSlots || step + 1 >= kMovPoints) {
        stopThinking();
        return 1;
    }
    const DWORD turned = (get(0) & 0xFFFF0000u) | kLegUnderWay;
    if (isFleet == 1)
        setFDstrTarget(country, index, 0, &turned);
    else
        setCpDstrTarget(country, index, 0, &turned);
    DWORD p = 0, q = 0;
    getMovValue(static_cast<WORD>(lane & 0xFFFF), static_cast<WORD>(lane >> 16), step, &p);
    getMovValue(static_cast<WORD>(lane & 0xFFFF), static_cast<WORD>(lane >> 16), static_cast<WORD>(step + 1),
                &q);
    POINT from{mapCellX(p), mapCellY(p)};
    POINT to{mapCellX(q), mapCellY(q)};
    // The later point's y bit 15 marks a leg across the seam going west.
    if ((q & 0x8000'0000u) == 0) {
        if (to.x < from.x) to.x += kStrMapWidth;
    } else if (from.x < to.x) {
        from.x += kStrMapWidth;
    }
    int code = 0;
    const auto miles = static_cast<WORD>(mapMiles(getMapDistance(from, to, &code)));
    // More covered than the leg is long (the step kept from the start of the day lags behind the
    // legs walked): going back starts from the leg's end rather than wrapping to 65,000 miles.
    auto left = [miles](WORD covered) { return static_cast<WORD>(covered < miles ? miles - covered : 0); };
    if (isFleet == 1)
        setFDlongMove(country, index, left(getFDlongMove(country, index)));
    else
        setCpDlongMove(country, index, left(getCpDlongMove(country, index)));
    stopThinking();
    return 1;
}
