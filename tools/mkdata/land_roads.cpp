#include "land_roads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <queue>
#include <tuple>
#include <utility>

namespace landroads {

namespace {

constexpr int kWayDiagonalStep = 7;
constexpr int kWayStretchHalves = 3;
constexpr int kWaySlackCells = 4;
// A base this near to one end of a pair (squared, in cells: on one of the end's eight neighbouring
// cells) stands at that end, not between its ends.
constexpr int kAtAnEndSquaredCells = 2;

bool solid(const geography::LandMask& mask, int x, int y) {
    return y >= 0 && y < geography::kMapRows && mask.level(x, y) == geography::kFullLand;
}

std::size_t cellIndex(int x, int y) {
    x = (x % geography::kMapColumns + geography::kMapColumns) % geography::kMapColumns;
    return static_cast<std::size_t>(y * geography::kMapColumns + x);
}

// Land masses: cells wholly land, joined to their four neighbours, wrapping east-west. Gives each
// cell its mass number, -1 for none, and each mass its size and first cell.
struct Masses {
    std::vector<int> label;
    std::vector<Body> bodies; // by number
};

Masses landMasses(const geography::LandMask& mask) {
    const int w = geography::kMapColumns, h = geography::kMapRows;
    Masses masses;
    auto& label = masses.label;
    label.assign(static_cast<std::size_t>(w * h), -1);
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!solid(mask, x, y) || label[cellIndex(x, y)] >= 0) continue;
            Body body{static_cast<int>(masses.bodies.size()), 0, x, y};
            label[cellIndex(x, y)] = body.number;
            queue.push_back({x, y});
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                ++body.cells;
                static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : kSteps) {
                    const int nx = cx + step[0], ny = cy + step[1];
                    if (!solid(mask, nx, ny)) continue;
                    auto& l = label[cellIndex(nx, ny)];
                    if (l >= 0) continue;
                    l = body.number;
                    queue.push_back({nx, ny});
                }
            }
            masses.bodies.push_back(body);
        }
    return masses;
}

// The length of the straight steps between two cells dx, dy apart (the way's own measure).
int stepsLength(int dx, int dy) {
    const int a = std::abs(dx), b = std::abs(dy);
    return kWayStep * std::max(a, b) + (kWayDiagonalStep - kWayStep) * std::min(a, b);
}

// The mass a base stands on: that of its own cell when it is wholly land, else the largest with a
// cell within reach; of two alike the nearer, then the first the scan meets.
Body standingBody(const Masses& masses, int x, int y) {
    if (y >= 0 && y < geography::kMapRows) {
        const int own = masses.label[cellIndex(x, y)];
        if (own >= 0) return masses.bodies[static_cast<std::size_t>(own)];
    }
    Body best;
    int bestSteps = 0;
    for (int dy = -kWayReachCells; dy <= kWayReachCells; ++dy)
        for (int dx = -kWayReachCells; dx <= kWayReachCells; ++dx) {
            const int ny = y + dy;
            if (ny < 0 || ny >= geography::kMapRows) continue;
            const int m = masses.label[cellIndex(x + dx, ny)];
            if (m < 0) continue;
            const Body& body = masses.bodies[static_cast<std::size_t>(m)];
            const int steps = stepsLength(dx, dy);
            if (best.number < 0 || body.cells > best.cells ||
                (body.cells == best.cells && steps < bestSteps)) {
                best = body;
                bestSteps = steps;
            }
        }
    return best;
}

// Whether a way of this length (fifths of a cell) allows a road between bases whose straight
// distance squared is the given number of cells: way <= 3/2 straight + slack, kept in integers.
bool wayAllowsRoad(int way, int squaredCells) {
    if (way == kNoWay) return false;
    const long long over = 2LL * way - 2LL * kWayStep * kWaySlackCells;
    const long long stretch = static_cast<long long>(kWayStep) * kWayStretchHalves;
    return over <= 0 || over * over <= stretch * stretch * squaredCells;
}

// The longest way that allows a road of this straight length, in cells.
double wayBoundCells(int squaredCells) {
    return (kWayStretchHalves * std::sqrt(double(squaredCells)) + 2.0 * kWaySlackCells) / 2.0;
}

// The longest way worth searching for a road of this straight length, in fifths of a cell.
int longestRoadWay(int squaredCells) {
    return static_cast<int>(std::ceil(kWayStep * wayBoundCells(squaredCells)));
}

// Whether the straight line between the two places crosses only cells with some land, looked at
// four times a cell along it.
bool straightOverLand(const geography::LandMask& mask, const Place& a, const Place& b) {
    int dx = b.x - a.x;
    if (dx > geography::kMapColumns / 2) dx -= geography::kMapColumns;
    if (dx < -geography::kMapColumns / 2) dx += geography::kMapColumns;
    const int dy = b.y - a.y;
    const int steps = 4 * std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        if (mask.level(a.x + static_cast<int>(std::lround(dx * t)),
                       a.y + static_cast<int>(std::lround(dy * t))) == 0)
            return false;
    }
    return true;
}

// The shortest ways over land from one place, searched out to a limit.
class LandWays {
  public:
    explicit LandWays(const geography::LandMask& mask)
        : mask_(mask), way_(static_cast<std::size_t>(geography::kMapColumns * geography::kMapRows), kNoWay) {}

    void searchFrom(const Place& from, int limit) {
        for (std::size_t cell : touched_)
            way_[cell] = kNoWay;
        touched_.clear();
        using Entry = std::pair<int, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        auto reach = [&](std::size_t cell, int length) {
            if (length > limit || length >= way_[cell]) return;
            if (way_[cell] == kNoWay) touched_.push_back(cell);
            way_[cell] = length;
            open.push({length, cell});
        };
        forLandNear(from, [&](std::size_t cell, int length) { reach(cell, length); });
        while (!open.empty()) {
            const auto [length, cell] = open.top();
            open.pop();
            if (length != way_[cell]) continue;
            const int x = static_cast<int>(cell % geography::kMapColumns);
            const int y = static_cast<int>(cell / geography::kMapColumns);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || !solid(mask_, x + dx, y + dy)) continue;
                    const bool diagonal = dx != 0 && dy != 0;
                    if (diagonal && (!solid(mask_, x + dx, y) || !solid(mask_, x, y + dy))) continue;
                    reach(cellIndex(x + dx, y + dy), length + (diagonal ? kWayDiagonalStep : kWayStep));
                }
        }
    }

    // The way's length to the place from the last search's place; kNoWay when none lies within its
    // limit.
    int to(const Place& place) const {
        int best = kNoWay;
        forLandNear(place, [&](std::size_t cell, int length) {
            if (way_[cell] != kNoWay) best = std::min(best, way_[cell] + length);
        });
        return best;
    }

  private:
    // Each land cell within reach of the place, with the length of the steps onto it.
    template <typename Visit> void forLandNear(const Place& place, Visit visit) const {
        for (int dy = -kWayReachCells; dy <= kWayReachCells; ++dy)
            for (int dx = -kWayReachCells; dx <= kWayReachCells; ++dx)
                if (solid(mask_, place.x + dx, place.y + dy))
                    visit(cellIndex(place.x + dx, place.y + dy), stepsLength(dx, dy));
    }

    const geography::LandMask& mask_;
    std::vector<int> way_;
    std::vector<std::size_t> touched_;
};

// Marks the leaps among the pairs: a pair of bases whose ends a third base may join by two roads
// within a road's reach, each shorter than the pair and together at most half as long again, or,
// between near neighbours, at most kNearLeapHundredths hundredths of the pair; every such base, the
// one whose two come to least first. A base next to either end stands at that end, not between them.
// A leap is the longest side of a triangle of such pairs: the slot order leaves it without a road
// where a base between joins both its ends. The legs are found once the pairs are in their order.
void markLeaps(std::vector<Pair>& pairs, std::size_t places) {
    std::vector<const Pair*> shortRoad(places * places, nullptr);
    for (const Pair& p : pairs)
        if (p.shortRoad()) shortRoad[p.a * places + p.b] = shortRoad[p.b * places + p.a] = &p;
    for (Pair& p : pairs) {
        if (!p.shortRoad()) continue;
        const double length = std::sqrt(double(p.squaredCells));
        // The longest way through a base, in hundredths of the road: as long as a way over land may
        // run, or between near neighbours nearly the road's own line.
        const int bound = p.near() ? kNearLeapHundredths : 50 * kWayStretchHalves;
        for (std::size_t c = 0; c < places; ++c) {
            const Pair *toA = shortRoad[c * places + p.a], *toB = shortRoad[c * places + p.b];
            if (toA == nullptr || toB == nullptr || toA->squaredCells >= p.squaredCells ||
                toB->squaredCells >= p.squaredCells || toA->squaredCells <= kAtAnEndSquaredCells ||
                toB->squaredCells <= kAtAnEndSquaredCells)
                continue;
            const double through =
                std::sqrt(double(toA->squaredCells)) + std::sqrt(double(toB->squaredCells));
            if (100 * through > bound * length) continue;
            p.between.push_back(
                {c, {kNoPair, kNoPair}, through, 100 * through <= kNearLeapHundredths * length});
        }
        std::ranges::stable_sort(p.between, {}, &Between::through);
    }
}

// The slot order at work: the node slots as they fill, and what became of each pair.
class SlotOrder {
  public:
    SlotOrder(std::span<const Place> places, const std::vector<Pair>& pairs,
              std::span<const std::uint8_t> heads)
        : places_(places),
          pairs_(pairs), plan_{std::vector<Node>(places.size()), std::vector<PairPlan>(pairs.size()), {}},
          parent_(places.size()), pinned_(pairs.size(), false), triedRoad_(places.size(), false),
          givingWay_(places.size(), false) {
        for (std::size_t i = 0; i < parent_.size(); ++i)
            parent_[i] = i;
        const std::size_t n = places.size();
        if (heads.size() >= n * kSlots)
            for (std::size_t b = 0; b < n; ++b)
                for (std::size_t s = 0; s < kSlots; ++s) {
                    const std::uint8_t head = heads[b * kSlots + s];
                    if (head != 0 && head <= n && head - 1u != b) {
                        nodes()[b].slot[s] = head;
                        nodes()[b].lanes |= static_cast<std::uint8_t>(1u << s);
                    }
                }
    }

    RoadPlan run() {
        firstTheShortest();
        thenNearAndFar();
        lastJoinTheParts();
        for (std::size_t b = 0; b < givingWay_.size(); ++b)
            if (givingWay_[b]) plan_.lanesGivingWay.push_back(b);
        return std::move(plan_);
    }

  private:
    std::vector<Node>& nodes() { return plan_.nodes; }
    std::size_t index(const Pair& p) const { return static_cast<std::size_t>(&p - pairs_.data()); }
    PairPlan& planOf(const Pair& p) { return plan_.pairs[index(p)]; }
    std::size_t root(std::size_t i) {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }

    // The slot of a base that already leads to the other (a sea lane), or a free one; kSlots for none.
    std::size_t leadingSlot(std::size_t from, std::size_t to) const {
        for (std::size_t s = 0; s < kSlots; ++s)
            if (plan_.nodes[from].slot[s] == to + 1) return s;
        return kSlots;
    }
    std::size_t slotFor(std::size_t from, std::size_t to) const {
        if (const std::size_t s = leadingSlot(from, to); s != kSlots) return s;
        for (std::size_t s = 0; s < kSlots; ++s)
            if (plan_.nodes[from].slot[s] == 0) return s;
        return kSlots;
    }
    bool roadBetween(std::size_t a, std::size_t b) const {
        const std::size_t s = leadingSlot(a, b);
        return s != kSlots && (plan_.nodes[a].roads & (1u << s)) != 0;
    }
    std::size_t freeSlots(std::size_t base) const {
        return static_cast<std::size_t>(std::ranges::count(plan_.nodes[base].slot, std::uint8_t{0}));
    }

    // A road asks for a slot of the base (kSlots where it has none for it): where it is the first, a
    // port whose sea lanes fill its slots gives one up in the route table's next round.
    void roadAsked(std::size_t base, std::size_t slot) {
        if (!triedRoad_[base] && slot == kSlots) lanesGiveWayAt(base);
        triedRoad_[base] = true;
    }

    // Whether both ends have a slot for the pair's road.
    bool roomFor(std::size_t a, std::size_t b) const {
        return slotFor(a, b) != kSlots && slotFor(b, a) != kSlots;
    }
    bool roomFor(const Pair& p) const { return roomFor(p.a, p.b); }

    // Joins two bases that have room for it, by a road or a link without one.
    void join(std::size_t a, std::size_t b, bool road) {
        const std::size_t sa = slotFor(a, b), sb = slotFor(b, a);
        nodes()[a].slot[sa] = static_cast<std::uint8_t>(b + 1);
        nodes()[b].slot[sb] = static_cast<std::uint8_t>(a + 1);
        if (!road) return;
        nodes()[a].roads |= static_cast<std::uint8_t>(1u << sa);
        nodes()[b].roads |= static_cast<std::uint8_t>(1u << sb);
        parent_[root(a)] = root(b);
    }
    // Takes a road out of both ends' slots (a road that is no sea lane as well).
    void unlink(std::size_t a, std::size_t b) {
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const std::size_t s = leadingSlot(from, to);
            nodes()[from].slot[s] = 0;
            nodes()[from].roads &= static_cast<std::uint8_t>(~(1u << s));
        }
    }

    // The pair's road where both ends have room, or its outcome without one.
    void road(const Pair& p, bool listed) {
        roadAsked(p.a, slotFor(p.a, p.b));
        roadAsked(p.b, slotFor(p.b, p.a));
        if (roomFor(p)) {
            join(p.a, p.b, true);
            planOf(p) = {Outcome::Road, kNoBase, false};
        } else {
            planOf(p) = {Outcome::SlotsTaken, slotFor(p.a, p.b) == kSlots ? p.a : p.b, listed};
        }
    }
    // A pair the sea parts, where the road would have had its slots: two ports get a link without a
    // road (or keep their sea lane), a pair with a base inland nothing.
    void refuse(const Pair& p) {
        if (places_[p.a].port && places_[p.b].port && roomFor(p)) join(p.a, p.b, false);
        planOf(p) = {Outcome::Parted, kNoBase, true};
    }

    bool joined(std::size_t leg) const {
        return roadBetween(pairs_[leg].a, pairs_[leg].b) || plan_.pairs[leg].outcome == Outcome::Leap;
    }
    // Holds a leap past a base whose legs are joined, pinning the legs so that none gives way.
    void hold(const Pair& p, const Between& c) {
        planOf(p) = {Outcome::Leap, c.base, true};
        for (const std::size_t leg : c.legs)
            pinned_[leg] = true;
    }
    // The legs through a base between that are no road yet, where each is one a road may take; false
    // where a leg is a leap not held, whose own legs have not been joined. Marks nothing.
    bool lackingLegs(const Between& c, std::vector<std::size_t>& lacking) const {
        lacking.clear();
        for (const std::size_t leg : c.legs) {
            if (joined(leg)) continue;
            if (pairs_[leg].leaps()) return false;
            lacking.push_back(leg);
        }
        return true;
    }
    // The lacking legs ask their ends for slots, as a road does (roadAsked): a port whose sea lanes
    // fill its slots when the first road asks gives one up in the route table's next round.
    void legsAskForSlots(const std::vector<std::size_t>& lacking) {
        for (const std::size_t leg : lacking)
            for (const auto& [from, to] :
                 {std::pair{pairs_[leg].a, pairs_[leg].b}, std::pair{pairs_[leg].b, pairs_[leg].a}})
                roadAsked(from, slotFor(from, to));
    }
    // The slots the lacking legs take at each base: none where a sea lane leads to the other.
    std::map<std::size_t, std::size_t> slotsTaken(const std::vector<std::size_t>& lacking) const {
        std::map<std::size_t, std::size_t> taken;
        for (const std::size_t leg : lacking)
            for (const auto& [from, to] :
                 {std::pair{pairs_[leg].a, pairs_[leg].b}, std::pair{pairs_[leg].b, pairs_[leg].a}})
                if (leadingSlot(from, to) == kSlots) ++taken[from];
        return taken;
    }
    // The roads of the lacking legs, whose slots were counted free.
    void roadsFor(const std::vector<std::size_t>& lacking) {
        for (const std::size_t leg : lacking) {
            join(pairs_[leg].a, pairs_[leg].b, true);
            plan_.pairs[leg] = {Outcome::Road, kNoBase, false};
            pinned_[leg] = true;
        }
    }

    // The leaps' legs and the roads of near neighbours a few cells apart, shortest first.
    void firstTheShortest() {
        std::vector<const Pair*> order;
        for (const Pair& p : pairs_)
            if ((p.leaps() && p.withinReach()) || p.fewCellsApart()) order.push_back(&p);
        std::ranges::stable_sort(order, {}, &Pair::squaredCells);
        std::vector<std::size_t> lacking;
        for (const Pair* p : order) {
            if (!p->leaps()) {
                road(*p, true);
                pinned_[index(*p)] = planOf(*p).outcome == Outcome::Road;
                if (planOf(*p).outcome == Outcome::SlotsTaken) lanesGiveWayAt(planOf(*p).base);
                continue;
            }
            for (const Between& c : p->between) {
                if (!lackingLegs(c, lacking)) continue;
                legsAskForSlots(lacking);
                const auto taken = slotsTaken(lacking);
                if (!std::ranges::all_of(taken,
                                         [&](const auto& t) { return freeSlots(t.first) >= t.second; }))
                    continue;
                roadsFor(lacking);
                hold(*p, c);
                break;
            }
        }
    }

    // A port whose slots hold a sea lane gives one up in the route table's next round.
    void lanesGiveWayAt(std::size_t base) {
        if (places_[base].port && plan_.nodes[base].lanes != 0) givingWay_[base] = true;
    }

    // Makes room at a base for the slots the legs lack: its longest far roads, each longer than the
    // legs, no leg of a leap held and no road a few cells long, give way. False, changing nothing,
    // where too few can.
    bool makeRoom(std::size_t base, std::size_t count, int longestLeg, std::vector<std::size_t>& givers) {
        std::vector<const Pair*> far;
        for (const Pair& p : pairs_)
            if ((p.a == base || p.b == base) && !p.near() && p.squaredCells > longestLeg &&
                !pinned_[index(p)] && planOf(p).outcome == Outcome::Road && leadingSlot(p.a, p.b) != kSlots &&
                (plan_.nodes[p.a].lanes & (1u << leadingSlot(p.a, p.b))) == 0 &&
                (plan_.nodes[p.b].lanes & (1u << leadingSlot(p.b, p.a))) == 0)
                far.push_back(&p);
        if (freeSlots(base) + far.size() < count) return false;
        std::ranges::stable_sort(far, std::greater<>{}, &Pair::squaredCells);
        for (std::size_t i = 0; freeSlots(base) < count; ++i) {
            unlink(far[i]->a, far[i]->b);
            givers.push_back(index(*far[i]));
        }
        return true;
    }

    // A road that passes a base on its line: a base between, each in turn, takes both legs, a far road
    // of a base giving way where its slots are full; where none can, the ports whose lanes fill them
    // give a lane up in the route table's next round. True where a base between took them.
    bool legsInPlaceOf(const Pair& p) {
        std::vector<std::size_t> lacking;
        for (const Between& c : p.between) {
            if (!c.onLine || !lackingLegs(c, lacking)) continue;
            legsAskForSlots(lacking);
            int longestLeg = 0;
            for (const std::size_t leg : lacking)
                longestLeg = std::max(longestLeg, pairs_[leg].squaredCells);
            const auto taken = slotsTaken(lacking);
            const std::vector<Node> before = plan_.nodes;
            std::vector<std::size_t> givers;
            bool room = true;
            for (const auto& [base, count] : taken)
                room = room && makeRoom(base, count, longestLeg, givers);
            if (!room) {
                plan_.nodes = before;
                for (const auto& [base, count] : taken)
                    if (freeSlots(base) < count) lanesGiveWayAt(base);
                continue;
            }
            for (const std::size_t g : givers)
                plan_.pairs[g] = {Outcome::GaveWay, c.base, true};
            roadsFor(lacking);
            hold(p, c);
            return true;
        }
        return false;
    }

    // The near neighbours, then the far ones, each nearest first: a leap whose legs a base between
    // joins by now is held; a road that passes a base on its line, where it would be kept, gives its
    // place to the legs.
    void thenNearAndFar() {
        for (const bool nearPass : {true, false})
            for (const Pair& p : pairs_) {
                if (!p.withinReach() || p.near() != nearPass) continue;
                PairPlan& plan = planOf(p);
                if (plan.outcome == Outcome::Leap || (plan.outcome == Outcome::Road && pinned_[index(p)]))
                    continue;
                const auto legsJoined = std::ranges::find_if(
                    p.between, [&](const Between& c) { return joined(c.legs[0]) && joined(c.legs[1]); });
                if (legsJoined != p.between.end())
                    hold(p, *legsJoined);
                else if (!p.road())
                    refuse(p);
                else if (!p.passesOnLine() || !roomFor(p) || !legsInPlaceOf(p))
                    road(p, p.withinReach());
            }
    }

    // Up to the joining roads' reach, a road wherever it joins two parts of a land the roads left
    // apart; the pairs past a road's reach joined by the others are noted.
    void lastJoinTheParts() {
        // The sets again from the roads as they stand: a far road that gave way joins its ends no more.
        for (std::size_t i = 0; i < parent_.size(); ++i)
            parent_[i] = i;
        for (std::size_t b = 0; b < parent_.size(); ++b)
            for (std::size_t s = 0; s < kSlots; ++s)
                if ((plan_.nodes[b].roads & (1u << s)) != 0)
                    parent_[root(b)] = root(plan_.nodes[b].slot[s] - 1u);
        for (const Pair& p : pairs_) {
            if (root(p.a) == root(p.b)) {
                if (!p.withinReach()) planOf(p) = {Outcome::Unplaced, kNoBase, false};
            } else if (p.road()) {
                road(p, p.withinReach());
            } else if (!p.withinReach()) {
                refuse(p);
            }
        }
    }

    std::span<const Place> places_;
    const std::vector<Pair>& pairs_;
    RoadPlan plan_;
    std::vector<std::size_t> parent_; // bases joined by roads so far, as sets
    std::vector<bool> pinned_;        // by pair: a road no other may take the place of
    std::vector<bool> triedRoad_;     // by base: whether a road has asked for its slots
    std::vector<bool> givingWay_;     // by base: a port one of whose lanes gives way
};

} // namespace

int squaredCells(const Place& a, const Place& b) {
    const int dx = wrapDx(a.x, b.x), dy = std::abs(a.y - b.y);
    return dx * dx + dy * dy;
}

int countedSquare(const Place& a, const Place& b) {
    return squaredCells(a, b) * (a.owner == b.owner ? 1 : 4);
}

bool Pair::road() const {
    return straightOverLand || wayAllowsRoad(way, squaredCells);
}

bool Pair::withinReach() const {
    return order <= kMaxRoadCells * kMaxRoadCells;
}

bool Pair::shortRoad() const {
    return withinReach() && road();
}

bool Pair::near() const {
    return squaredCells <= kNearCells * kNearCells;
}

bool Pair::passesOnLine() const {
    return std::ranges::any_of(between, &Between::onLine);
}

bool Pair::fewCellsApart() const {
    return shortRoad() && !leaps() && squaredCells <= kFewCells * kFewCells;
}

double Pair::wayBound() const {
    return wayBoundCells(squaredCells);
}

std::vector<Body> bodiesOf(std::span<const Place> places, const geography::LandMask& mask) {
    const Masses masses = landMasses(mask);
    std::vector<Body> bodies;
    for (const Place& p : places)
        bodies.push_back(standingBody(masses, p.x, p.y));
    return bodies;
}

RoadPlan planRoads(std::span<const Place> places, const std::vector<Pair>& pairs,
                   std::span<const std::uint8_t> heads) {
    return SlotOrder(places, pairs, heads).run();
}

int wrapDx(int a, int b) {
    const int d = std::abs(a - b) % geography::kMapColumns;
    return std::min(d, geography::kMapColumns - d);
}

std::vector<Pair> pairsOnOneLand(std::span<const Place> places, const geography::LandMask& mask) {
    const std::size_t n = places.size();
    const std::vector<Body> bodies = bodiesOf(places, mask);
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b) {
            const Place &pa = places[a], &pb = places[b];
            if (bodies[a].number < 0 || bodies[a].number != bodies[b].number) continue;
            const int order = countedSquare(pa, pb);
            if (order <= kMaxJoiningRoadCells * kMaxJoiningRoadCells)
                pairs.push_back(
                    {order, squaredCells(pa, pb), a, b, straightOverLand(mask, pa, pb), kNoWay, {}});
        }
    // Each place's ways, searched once out to its farthest pair's limit, where the line crosses sea.
    LandWays ways(mask);
    for (std::size_t a = 0; a < n; ++a) {
        int limit = -1;
        for (const Pair& p : pairs)
            if (p.a == a && !p.straightOverLand) limit = std::max(limit, longestRoadWay(p.squaredCells));
        if (limit < 0) continue;
        ways.searchFrom(places[a], limit);
        for (Pair& p : pairs)
            if (p.a == a && !p.straightOverLand) p.way = ways.to(places[p.b]);
    }
    markLeaps(pairs, n);
    std::sort(pairs.begin(), pairs.end(), [](const Pair& l, const Pair& r) {
        return std::tie(l.order, l.a, l.b) < std::tie(r.order, r.a, r.b);
    });
    // Each leap's legs, the pairs joining the base between to its ends.
    std::vector<std::size_t> byBases(n * n, kNoPair);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        byBases[pairs[i].a * n + pairs[i].b] = byBases[pairs[i].b * n + pairs[i].a] = i;
    for (Pair& p : pairs)
        for (Between& c : p.between)
            c.legs = {byBases[p.a * n + c.base], byBases[c.base * n + p.b]};
    return pairs;
}

} // namespace landroads
