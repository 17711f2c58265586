#include "land_roads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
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
// between near neighbours, at most kNearLeapHundredths hundredths of the pair; of several such bases,
// the one whose two come to least. A base next to either end stands at that end, not between them. A
// leap is the longest side of a triangle of such pairs: the world maker leaves it without a road
// where the base between joins both its ends.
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
        double bestWay = 0;
        for (std::size_t c = 0; c < places; ++c) {
            const Pair *toA = shortRoad[c * places + p.a], *toB = shortRoad[c * places + p.b];
            if (toA == nullptr || toB == nullptr || toA->squaredCells >= p.squaredCells ||
                toB->squaredCells >= p.squaredCells || toA->squaredCells <= kAtAnEndSquaredCells ||
                toB->squaredCells <= kAtAnEndSquaredCells)
                continue;
            const double through =
                std::sqrt(double(toA->squaredCells)) + std::sqrt(double(toB->squaredCells));
            if (100 * through > bound * length) continue;
            if (p.leapsOver == kNoBase || through < bestWay) {
                p.leapsOver = c;
                bestWay = through;
            }
        }
    }
}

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

bool Pair::takesSlots() const {
    return shortRoad() && leapsOver == kNoBase;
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

std::vector<const Pair*> leapsInOrder(const std::vector<Pair>& pairs) {
    std::vector<const Pair*> leaps;
    for (const Pair& p : pairs)
        if (p.leapsOver != kNoBase) leaps.push_back(&p);
    std::ranges::stable_sort(leaps, {}, &Pair::squaredCells);
    return leaps;
}

std::vector<const Pair*> inNearFarOrder(const std::vector<Pair>& pairs) {
    std::vector<const Pair*> order;
    for (const bool nearPass : {true, false})
        for (const Pair& p : pairs)
            if (p.withinReach() && p.near() == nearPass) order.push_back(&p);
    return order;
}

std::vector<const Pair*> inSlotOrder(const std::vector<Pair>& pairs) {
    std::vector<const Pair*> order;
    for (const Pair* leap : leapsInOrder(pairs))
        for (const std::size_t leg : leap->legs)
            if (pairs[leg].leapsOver == kNoBase) order.push_back(&pairs[leg]);
    for (const Pair* p : inNearFarOrder(pairs))
        order.push_back(p);
    return order;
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
                pairs.push_back({order, squaredCells(pa, pb), a, b, straightOverLand(mask, pa, pb)});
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
        if (p.leapsOver != kNoBase) p.legs = {byBases[p.a * n + p.leapsOver], byBases[p.leapsOver * n + p.b]};
    return pairs;
}

} // namespace landroads
