#include "sea_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

namespace sealanes {

namespace {

using geography::kBlockColumns;
using geography::kBlockRows;
using geography::kMapColumns;

constexpr int kStraightCost = 10; // one block, in tenths of a block
constexpr int kDiagonalCost = 14;
// Each port looks for this many nearest ports by sea before the lanes are chosen.
constexpr int kNearestPorts = 12;
// A lane to a port is left out when going by way of a third port is at most this much longer
// (in percent): that port lies on the way and is the nearer neighbour.
constexpr int kDetourPercent = 115;
// While choosing turning points, a leg from one path point is tried this many points past the
// last one it reached before giving up on that point.
constexpr int kLookPast = 80;
constexpr int kMaxLegs = kPoints - 1;

// The canal blocks the game closes to a fleet when the port that holds the canal is not friendly.
// A lane through them must begin or end at that port, or the canal would stay open to a fleet
// whatever its owner does.
struct Passage {
    std::array<std::array<int, 2>, 4> cells;
    int count;
};
constexpr Passage kPassages[] = {
    {{{{138, 190}, {140, 190}}}, 2},
    {{{{686, 232}, {688, 232}, {686, 234}, {688, 234}}}, 4},
};
constexpr int kPassageReach = 4; // cells from the canal to the port that holds it

int wrapColumn(int bx) {
    return ((bx % kBlockColumns) + kBlockColumns) % kBlockColumns;
}
int wrapCell(int x) {
    return ((x % kMapColumns) + kMapColumns) % kMapColumns;
}
int blockIndex(int bx, int by) {
    return by * kBlockColumns + bx;
}
// The shorter way from one column to another, -half .. half-1.
int shortStep(int from, int to, int width) {
    int d = (to - from) % width;
    if (d < -width / 2) d += width;
    if (d >= width / 2) d -= width;
    return d;
}

struct Site {
    int harbour = 0; // the port's own block, where its lanes begin
};

struct Vertex {
    int x = 0; // unwrapped: consecutive vertices differ by the short way round
    int y = 0;
};

std::uint32_t pointWord(int x, int y, bool west, bool atBase) {
    std::uint32_t wx = static_cast<std::uint32_t>(wrapCell(x));
    std::uint32_t wy = static_cast<std::uint32_t>(y);
    if (atBase) wx |= kAtBase;
    if (west) wy |= kWest;
    return wx | wy << 16;
}

// The leg between two unwrapped vertices as the table stores it.
bool legOpen(Vertex a, Vertex b, const CellTest& open) {
    if (std::abs(b.x - a.x) >= kMapColumns) return false;
    return walkRouteLine(pointWord(a.x, a.y, false, false), pointWord(b.x, b.y, b.x < a.x, false), open);
}

std::int64_t legLength(Vertex a, Vertex b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::llround(std::sqrt(dx * dx + dy * dy) * 1000.0);
}

struct Lane {
    int far = 0;
    int distance = 0;
    std::vector<std::uint32_t> points;
};

// Two ports and their distance by sea, -1 where it is to be taken from their lane.
struct Pair {
    int d, a, b;
};

class LaneBuilder {
  public:
    LaneBuilder(const geography::LandMask& mask, const geography::MoveMap& map, std::span<const Port> ports,
                std::span<const OceanLane> ocean)
        : mask_(mask), map_(map), ports_(ports), ocean_(ocean) {}

    bool build(RouteTable& out, std::string& error);

  private:
    // Sea that the lane between the current ends may use: closed to it are the canals held by
    // other ports.
    bool closedPassage(int bx, int by) const;
    bool open(int bx, int by) const { return map_.sea(bx, by) && !closedPassage(bx, by); }
    bool findSite(const Port& port, Site& site) const;
    bool sameOwner(int a, int b) const;
    // Dijkstra over the sea blocks from a harbour, into dist_ and from_. With target >= 0 it stops
    // there; otherwise once more than `wanted` ports' harbours are settled (or, with stopAtOwner_,
    // a port of endA_'s owner), listing each with its distance in found.
    void search(int start, int target, int wanted, std::vector<std::pair<int, int>>* found);
    std::vector<int> pathBetween(int a, int b);
    // The lane both ways and its length by sea; false when the ports are apart or no lane of few
    // enough legs joins them.
    bool laneBetween(int a, int b, std::vector<std::uint32_t>& there, std::vector<std::uint32_t>& back,
                     int& distance);
    // The nearest port of a's owner by sea, -1 for none.
    int nearestOwnPort(int a);

    // The steps of build, in order.
    // Each port's harbour block; false when one stands on a block closed to ships.
    bool placePorts(std::string& error);
    // The port that holds each canal: the nearest within reach.
    void findPassageHolders();
    // Distances by sea between each port and its nearest ones, base to base.
    void measureNeighbours();
    // The pairs of ports with a distance measured, nearest first.
    std::vector<Pair> pairsByDistance();
    // False when a port reaches no other port by sea.
    bool everyPortHasANeighbour(std::string& error);
    // The ocean lanes asked for come first, so that the short lanes cannot take their slots.
    bool addOceanLanes(std::string& error);
    // Nearest neighbours first, leaving out a port that has another port on its way.
    void addNearestLanes(const std::vector<Pair>& pairs);
    // Each port to its nearest port of the same owner, where both have room: a coast whose nearest
    // ports by sea are foreign still trades with its own country.
    void addOwnPortLanes();
    // Join what is still apart, nearest pairs first.
    void joinApartPorts(const std::vector<Pair>& pairs);
    // A port still without a lane gets one to its nearest port, even where that port is full; false
    // when none fits.
    bool laneForEveryPort(const std::vector<Pair>& pairs, std::string& error);
    // Each port's lanes into its slots, nearest first.
    void writeTable(RouteTable& out) const;

    int& known(int a, int b) { return distance_[static_cast<std::size_t>(a * count_ + b)]; }
    // The group of ports already joined by lanes that p belongs to.
    int root(int p);
    // Room for another lane: below the port's own limit (a slot kept for a road) as well as its slots.
    bool freeSlot(int p) const {
        const auto limit =
            static_cast<std::size_t>(std::min(ports_[static_cast<std::size_t>(p)].maxLanes, kSlots));
        return lanes_[static_cast<std::size_t>(p)].size() < limit;
    }
    bool linked(int a, int b) const;
    // Adds the lane a to b, and b to a when b has room; false when no lane of few enough legs
    // fits. A pair's distance of -1 is taken from the lane's own path.
    bool addLanes(const Pair& p, bool bothWays);

    const geography::LandMask& mask_;
    const geography::MoveMap& map_;
    std::span<const Port> ports_;
    std::span<const OceanLane> ocean_;
    std::vector<Site> sites_;
    std::vector<std::vector<int>> portsAt_; // by harbour block
    std::vector<int> dist_ = std::vector<int>(kBlockColumns * kBlockRows, -1);
    std::vector<int> from_ = std::vector<int>(kBlockColumns * kBlockRows, -1);
    std::vector<int> touched_;
    std::vector<int> passagePort_;         // by passage: the port holding it, or -1
    int endA_ = -1, endB_ = -1;            // the ports of the lane being looked for
    bool stopAtOwner_ = false;             // a search from endA_ ends at its first port of the same owner
    int count_ = 0;                        // ports
    std::vector<int> distance_;            // by port pair: by sea, -1 where not measured
    std::vector<std::vector<Lane>> lanes_; // by port
    std::vector<char> tried_;              // by port pair: a lane was looked for
    std::vector<int> group_;               // by port: a port of the same group, joined by lanes
};

bool LaneBuilder::closedPassage(int bx, int by) const {
    for (std::size_t g = 0; g < passagePort_.size(); ++g) {
        const int port = passagePort_[g];
        if (port < 0 || port == endA_ || port == endB_) continue;
        for (int c = 0; c < kPassages[g].count; ++c)
            if (kPassages[g].cells[static_cast<std::size_t>(c)][0] / 2 == bx &&
                kPassages[g].cells[static_cast<std::size_t>(c)][1] / 2 == by)
                return true;
    }
    return false;
}

// A route ends on the port's own cell, and the game lets a leg end only on an open block: a port
// whose block is closed could never be entered, so its lanes begin nowhere else.
bool LaneBuilder::findSite(const Port& port, Site& site) const {
    const int bx = port.x / 2, by = port.y / 2;
    site.harbour = blockIndex(bx, by);
    return map_.sea(bx, by);
}

bool LaneBuilder::sameOwner(int a, int b) const {
    const int owner = ports_[static_cast<std::size_t>(a)].owner;
    return owner >= 0 && owner < 10 && owner == ports_[static_cast<std::size_t>(b)].owner;
}

int LaneBuilder::nearestOwnPort(int a) {
    std::vector<std::pair<int, int>> found;
    endA_ = a;
    endB_ = -1;
    stopAtOwner_ = true;
    search(sites_[static_cast<std::size_t>(a)].harbour, -1, static_cast<int>(ports_.size()), &found);
    stopAtOwner_ = false;
    for (const auto& [b, d] : found)
        if (b != a && sameOwner(a, b)) return b;
    return -1;
}

void LaneBuilder::search(int start, int target, int wanted, std::vector<std::pair<int, int>>* found) {
    for (int b : touched_) {
        dist_[static_cast<std::size_t>(b)] = -1;
        from_[static_cast<std::size_t>(b)] = -1;
    }
    touched_.clear();
    using Entry = std::pair<int, int>; // distance, block: ties go to the lower block, so runs agree
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> frontier;
    dist_[static_cast<std::size_t>(start)] = 0;
    touched_.push_back(start);
    frontier.push({0, start});
    int seen = 0;
    while (!frontier.empty()) {
        const auto [d, b] = frontier.top();
        frontier.pop();
        if (d != dist_[static_cast<std::size_t>(b)]) continue; // a longer way already bettered
        if (b == target) break;
        if (found != nullptr) {
            bool own = false;
            for (int p : portsAt_[static_cast<std::size_t>(b)]) {
                found->push_back({p, d});
                ++seen;
                own = own || (p != endA_ && stopAtOwner_ && sameOwner(endA_, p));
            }
            if (target < 0 && (seen > wanted || own)) break;
        }
        const int bx = b % kBlockColumns, by = b / kBlockColumns;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int ny = by + dy;
                if (ny < 0 || ny >= kBlockRows) continue;
                const int nx = wrapColumn(bx + dx);
                if (!open(nx, ny)) continue;
                // A diagonal step between the top-left cells of two blocks, walked as the game
                // walks a leg from its western end, passes its corner beside either open block on
                // the north-west to south-east diagonal, but runs through one given side block on
                // the other.
                if (dx != 0 && dy != 0) {
                    const bool passes =
                        dx == dy ? open(nx, by) || open(bx, ny) : (dx > 0 ? open(bx, ny) : open(nx, by));
                    if (!passes) continue;
                }
                const int n = blockIndex(nx, ny);
                const int nd = d + (dx != 0 && dy != 0 ? kDiagonalCost : kStraightCost);
                int& known = dist_[static_cast<std::size_t>(n)];
                if (known >= 0 && known <= nd) continue;
                if (known < 0) touched_.push_back(n);
                known = nd;
                from_[static_cast<std::size_t>(n)] = b;
                frontier.push({nd, n});
            }
    }
}

std::vector<int> LaneBuilder::pathBetween(int a, int b) {
    const int start = sites_[static_cast<std::size_t>(a)].harbour;
    const int goal = sites_[static_cast<std::size_t>(b)].harbour;
    endA_ = a;
    endB_ = b;
    search(start, goal, 0, nullptr);
    std::vector<int> path;
    if (dist_[static_cast<std::size_t>(goal)] < 0) return path;
    for (int at = goal; at != start; at = from_[static_cast<std::size_t>(at)])
        path.push_back(at);
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    return path;
}

bool LaneBuilder::laneBetween(int a, int b, std::vector<std::uint32_t>& there,
                              std::vector<std::uint32_t>& back, int& distance) {
    const std::vector<int> path = pathBetween(a, b);
    if (path.empty()) return false;
    distance = dist_[static_cast<std::size_t>(sites_[static_cast<std::size_t>(b)].harbour)];
    const Port& pa = ports_[static_cast<std::size_t>(a)];
    const Port& pb = ports_[static_cast<std::size_t>(b)];

    // The points a lane may use: the two bases, and on every block of the path its top-left cell
    // and its wettest cell, unwrapped so that each follows the last the short way round. The
    // top-left cells of neighbouring path blocks always make a leg that passes; a turning point
    // is kept off cells that are mostly land in the mask where the lane can do without them.
    struct Candidate {
        Vertex at;
        bool dry = false;
    };
    std::vector<Candidate> v;
    v.push_back({{pa.x, pa.y}, false});
    auto follow = [&](int x, int y) {
        return Vertex{v.back().at.x + shortStep(wrapCell(v.back().at.x), x, kMapColumns), y};
    };
    for (int block : path) {
        const int x = (block % kBlockColumns) * 2, y = (block / kBlockColumns) * 2;
        const Vertex corner = follow(x, y);
        v.push_back({corner, mask_.isLand(x, y)});
        Vertex wettest = corner;
        for (int c = 1; c < 4; ++c) {
            const Vertex cell{corner.x + c % 2, corner.y + c / 2};
            if (mask_.level(wrapCell(cell.x), cell.y) < mask_.level(wrapCell(wettest.x), wettest.y))
                wettest = cell;
        }
        if (wettest.x != corner.x || wettest.y != corner.y) v.push_back({wettest, false});
    }
    v.push_back({follow(pb.x, pb.y), false});

    // Exactly what the game's leg check reads, but for the canals this lane may not use.
    const CellTest open = [&](int x, int y) { return this->open(x / 2, y / 2); };

    // Fewest legs, then shortest.
    const int n = static_cast<int>(v.size());
    struct Best {
        int legs = -1;
        std::int64_t length = 0;
        int from = -1;
    };
    auto shortest = [&](bool keepDry) {
        std::vector<Best> best(static_cast<std::size_t>(n));
        best[0].legs = 0;
        for (int i = 0; i + 1 < n; ++i) {
            const Best here = best[static_cast<std::size_t>(i)];
            if (here.legs < 0 || here.legs >= kMaxLegs) continue;
            const Vertex from = v[static_cast<std::size_t>(i)].at;
            int misses = 0;
            for (int j = i + 1; j < n && misses <= kLookPast; ++j) {
                const Candidate& to = v[static_cast<std::size_t>(j)];
                if (keepDry && to.dry && j + 1 < n) continue;
                if (!legOpen(from, to.at, open)) {
                    ++misses;
                    continue;
                }
                misses = 0;
                const std::int64_t length = here.length + legLength(from, to.at);
                Best& reached = best[static_cast<std::size_t>(j)];
                if (reached.legs < 0 || here.legs + 1 < reached.legs ||
                    (here.legs + 1 == reached.legs && length < reached.length))
                    reached = {here.legs + 1, length, i};
            }
        }
        std::vector<Vertex> lane;
        if (best[static_cast<std::size_t>(n - 1)].legs < 0) return lane;
        for (int at = n - 1;; at = best[static_cast<std::size_t>(at)].from) {
            lane.push_back(v[static_cast<std::size_t>(at)].at);
            if (at == 0) break;
        }
        std::reverse(lane.begin(), lane.end());
        return lane;
    };
    std::vector<Vertex> lane = shortest(true);
    if (lane.empty()) lane = shortest(false);
    if (lane.empty()) return false;

    // Move each turning point onto the wettest cell of its block that keeps both legs open, so
    // that it also lies on water in the picture.
    for (std::size_t k = 1; k + 1 < lane.size(); ++k) {
        const Vertex block{lane[k].x - wrapCell(lane[k].x) % 2, lane[k].y - lane[k].y % 2};
        std::array<Vertex, 4> cells{
            {{block.x, block.y}, {block.x + 1, block.y}, {block.x, block.y + 1}, {block.x + 1, block.y + 1}}};
        std::stable_sort(cells.begin(), cells.end(), [&](Vertex p, Vertex q) {
            return mask_.level(wrapCell(p.x), p.y) < mask_.level(wrapCell(q.x), q.y);
        });
        for (const Vertex c : cells)
            if (legOpen(lane[k - 1], c, open) && legOpen(c, lane[k + 1], open)) {
                lane[k] = c;
                break;
            }
    }

    auto words = [](const std::vector<Vertex>& points) {
        std::vector<std::uint32_t> out;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const bool west = k > 0 && points[k].x < points[k - 1].x;
            out.push_back(pointWord(points[k].x, points[k].y, west, k + 1 == points.size()));
        }
        return out;
    };
    there = words(lane);
    std::reverse(lane.begin(), lane.end());
    back = words(lane);
    return true;
}

bool LaneBuilder::placePorts(std::string& error) {
    count_ = static_cast<int>(ports_.size());
    sites_.resize(ports_.size());
    portsAt_.assign(kBlockColumns * kBlockRows, {});
    for (int p = 0; p < count_; ++p) {
        const Port& port = ports_[static_cast<std::size_t>(p)];
        if (!findSite(port, sites_[static_cast<std::size_t>(p)])) {
            error = "port " + std::to_string(port.base) + " " + port.code + " at cell " +
                    std::to_string(port.x) + ", " + std::to_string(port.y) +
                    " has no open sea: the movement map closes its 2 x 2 block to ships, so no route "
                    "could end there";
            return false;
        }
        portsAt_[static_cast<std::size_t>(sites_[static_cast<std::size_t>(p)].harbour)].push_back(p);
    }
    return true;
}

void LaneBuilder::findPassageHolders() {
    for (const Passage& passage : kPassages) {
        int holder = -1, nearest = kPassageReach + 1;
        for (int p = 0; p < count_; ++p) {
            const Port& port = ports_[static_cast<std::size_t>(p)];
            const int d = std::max(std::abs(shortStep(passage.cells[0][0], port.x, kMapColumns)),
                                   std::abs(port.y - passage.cells[0][1]));
            if (d < nearest) {
                nearest = d;
                holder = p;
            }
        }
        passagePort_.push_back(holder);
    }
}

void LaneBuilder::measureNeighbours() {
    distance_.assign(static_cast<std::size_t>(count_ * count_), -1);
    for (int a = 0; a < count_; ++a) {
        std::vector<std::pair<int, int>> found;
        endA_ = a;
        endB_ = -1;
        search(sites_[static_cast<std::size_t>(a)].harbour, -1, kNearestPorts, &found);
        for (const auto& [b, d] : found) {
            if (b == a) continue;
            if (known(a, b) < 0 || d < known(a, b)) known(a, b) = known(b, a) = d;
        }
    }
}

std::vector<Pair> LaneBuilder::pairsByDistance() {
    std::vector<Pair> pairs;
    for (int a = 0; a < count_; ++a)
        for (int b = a + 1; b < count_; ++b)
            if (known(a, b) >= 0) pairs.push_back({known(a, b), a, b});
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& p, const Pair& q) { return std::tie(p.d, p.a, p.b) < std::tie(q.d, q.a, q.b); });
    return pairs;
}

bool LaneBuilder::everyPortHasANeighbour(std::string& error) {
    for (int a = 0; a < count_; ++a) {
        bool any = false;
        for (int b = 0; b < count_; ++b)
            any = any || (b != a && known(a, b) >= 0);
        if (!any) {
            const Port& port = ports_[static_cast<std::size_t>(a)];
            error = "port " + std::to_string(port.base) + " " + port.code + " reaches no other port by sea";
            return false;
        }
    }
    return true;
}

int LaneBuilder::root(int p) {
    while (group_[static_cast<std::size_t>(p)] != p)
        p = group_[static_cast<std::size_t>(p)] =
            group_[static_cast<std::size_t>(group_[static_cast<std::size_t>(p)])];
    return p;
}

bool LaneBuilder::linked(int a, int b) const {
    for (const Lane& l : lanes_[static_cast<std::size_t>(a)])
        if (l.far == b) return true;
    return false;
}

bool LaneBuilder::addLanes(const Pair& p, bool bothWays) {
    char& seen = tried_[static_cast<std::size_t>(p.a * count_ + p.b)];
    if (seen) return false;
    std::vector<std::uint32_t> there, back;
    int d = 0;
    seen = 1;
    if (!laneBetween(p.a, p.b, there, back, d)) return false;
    if (p.d >= 0) d = p.d;
    if (freeSlot(p.a) && !linked(p.a, p.b)) lanes_[static_cast<std::size_t>(p.a)].push_back({p.b, d, there});
    if (bothWays && freeSlot(p.b) && !linked(p.b, p.a))
        lanes_[static_cast<std::size_t>(p.b)].push_back({p.a, d, back});
    group_[static_cast<std::size_t>(root(p.a))] = root(p.b);
    return true;
}

bool LaneBuilder::addOceanLanes(std::string& error) {
    for (const OceanLane& lane : ocean_) {
        const Port& pa = ports_[static_cast<std::size_t>(lane.a)];
        const Port& pb = ports_[static_cast<std::size_t>(lane.b)];
        const std::string name = "ocean lane " + pa.code + " - " + pb.code;
        if (lane.a == lane.b || linked(lane.a, lane.b)) {
            error = name + " joins a port to itself or is asked for twice";
            return false;
        }
        if (!freeSlot(lane.a) || !freeSlot(lane.b)) {
            const Port& full = freeSlot(lane.a) ? pb : pa;
            error = name + ": a port would have more than " +
                    std::to_string(std::min(full.maxLanes, kSlots)) + " lanes";
            return false;
        }
        if (!addLanes({-1, lane.a, lane.b}, true)) {
            error = name + ": the ports are apart by sea or no lane fits in " + std::to_string(kPoints) +
                    " points";
            return false;
        }
    }
    return true;
}

void LaneBuilder::addNearestLanes(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
        if (!freeSlot(p.a) || !freeSlot(p.b)) continue;
        bool onTheWay = false;
        for (int c = 0; c < count_ && !onTheWay; ++c) {
            if (c == p.a || c == p.b || known(p.a, c) < 0 || known(c, p.b) < 0) continue;
            onTheWay = (static_cast<std::int64_t>(known(p.a, c)) + known(c, p.b)) * 100 <=
                       static_cast<std::int64_t>(p.d) * kDetourPercent;
        }
        if (!onTheWay) addLanes(p, true);
    }
}

void LaneBuilder::addOwnPortLanes() {
    for (int a = 0; a < count_; ++a) {
        if (!freeSlot(a)) continue;
        const int b = nearestOwnPort(a);
        if (b < 0 || !freeSlot(b) || linked(a, b) || linked(b, a)) continue;
        const int lo = std::min(a, b), hi = std::max(a, b);
        addLanes({known(lo, hi), lo, hi}, true);
    }
}

void LaneBuilder::joinApartPorts(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs)
        if (root(p.a) != root(p.b) && freeSlot(p.a) && freeSlot(p.b)) addLanes(p, true);
}

bool LaneBuilder::laneForEveryPort(const std::vector<Pair>& pairs, std::string& error) {
    for (int a = 0; a < count_; ++a) {
        if (!lanes_[static_cast<std::size_t>(a)].empty()) continue;
        for (const Pair& p : pairs) {
            if (p.a != a && p.b != a) continue;
            const int b = p.a == a ? p.b : p.a;
            tried_[static_cast<std::size_t>(p.a * count_ + p.b)] = 0;
            if (addLanes({p.d, a, b}, false)) break;
        }
        if (lanes_[static_cast<std::size_t>(a)].empty()) {
            const Port& port = ports_[static_cast<std::size_t>(a)];
            error = "port " + std::to_string(port.base) + " " + port.code +
                    ": no lane to another port fits in " + std::to_string(kPoints) + " points";
            return false;
        }
    }
    return true;
}

void LaneBuilder::writeTable(RouteTable& out) const {
    for (int a = 0; a < count_; ++a) {
        auto mine = lanes_[static_cast<std::size_t>(a)];
        std::sort(mine.begin(), mine.end(), [&](const Lane& p, const Lane& q) {
            return std::make_pair(p.distance, ports_[static_cast<std::size_t>(p.far)].base) <
                   std::make_pair(q.distance, ports_[static_cast<std::size_t>(q.far)].base);
        });
        const int base = ports_[static_cast<std::size_t>(a)].base;
        for (std::size_t slot = 0; slot < mine.size(); ++slot) {
            out.heads[static_cast<std::size_t>(base * kSlots) + slot] =
                static_cast<std::uint8_t>(ports_[static_cast<std::size_t>(mine[slot].far)].base + 1);
            for (std::size_t k = 0; k < mine[slot].points.size(); ++k)
                out.point(base, static_cast<int>(slot), static_cast<int>(k)) = mine[slot].points[k];
        }
    }
}

bool LaneBuilder::build(RouteTable& out, std::string& error) {
    out = RouteTable{};
    if (!placePorts(error)) return false;
    if (count_ == 0) return true;
    findPassageHolders();
    measureNeighbours();
    const std::vector<Pair> pairs = pairsByDistance();
    if (!everyPortHasANeighbour(error)) return false;
    lanes_.assign(static_cast<std::size_t>(count_), {});
    tried_.assign(static_cast<std::size_t>(count_ * count_), 0);
    group_.resize(static_cast<std::size_t>(count_));
    std::iota(group_.begin(), group_.end(), 0);
    if (!addOceanLanes(error)) return false;
    addNearestLanes(pairs);
    addOwnPortLanes();
    joinApartPorts(pairs);
    if (!laneForEveryPort(pairs, error)) return false;
    writeTable(out);
    return true;
}

} // namespace

std::vector<std::uint8_t> RouteTable::bytes() const {
    std::vector<std::uint8_t> out(heads.begin(), heads.end());
    out.reserve(kTableBytes);
    for (std::uint32_t word : points)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(word >> shift));
    return out;
}

bool buildRouteTable(const geography::LandMask& mask, const geography::MoveMap& map,
                     std::span<const Port> ports, std::span<const OceanLane> ocean, RouteTable& out,
                     std::string& error) {
    LaneBuilder builder(mask, map, ports, ocean);
    return builder.build(out, error);
}

} // namespace sealanes
