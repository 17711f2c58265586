#include "base_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

#include "data/base_table.h"

namespace mkdata {

namespace {

constexpr int kSide = kBaseMapSide;
constexpr int kCells = kBaseMapCells;
constexpr int kQuarterCells = 32 * 32;
constexpr int kFullLand = 15;
// A quarter's land may differ from its strategic cell's by at most 4/15; the maps keep a little
// inside that.
constexpr double kQuarterSlack = 3.5 / 15.0;
// Below this many land cells an island is too small for a base: it grows round the place.
constexpr int kLeastLand = 160;
constexpr int kShallowReach = 2;

std::uint64_t mix(std::uint64_t v) {
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

std::uint64_t seedOf(std::string_view code) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : code)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// 0 to 1, the same for the same seed, cell and purpose.
double hashUnit(std::uint64_t seed, int x, int y, int salt) {
    const std::uint64_t v = mix(seed ^ mix(static_cast<std::uint64_t>(x * 131 + y * 8191 + salt * 524287)));
    return static_cast<double>(v >> 11) / static_cast<double>(1ull << 53);
}

// Smooth noise: hashed values on a grid of the given step, blended between.
double smoothNoise(std::uint64_t seed, int x, int y, int step, int salt) {
    const int gx = x / step, gy = y / step;
    const double fx = (x % step + 0.5) / step, fy = (y % step + 0.5) / step;
    auto at = [&](int i, int j) { return hashUnit(seed, gx + i, gy + j, salt); };
    const double top = at(0, 0) * (1 - fx) + at(1, 0) * fx;
    const double bottom = at(0, 1) * (1 - fx) + at(1, 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

int quarterOf(int cell) {
    return (cell / kSide >= 32 ? 2 : 0) + (cell % kSide >= 32 ? 1 : 0);
}

constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};

template <typename F> void forNeighbours(int cell, F f) {
    const int x = cell % kSide, y = cell / kSide;
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (nx >= 0 && nx < kSide && ny >= 0 && ny < kSide) f(ny * kSide + nx, d);
    }
}

// Distance in steps (4-neighbour) from the nearest cell where `from` holds; "far" where none.
std::vector<int> distanceFrom(const std::vector<bool>& from) {
    constexpr int kFar = 1000;
    std::vector<int> dist(kCells, kFar);
    std::deque<int> queue;
    for (int c = 0; c < kCells; ++c)
        if (from[static_cast<std::size_t>(c)]) {
            dist[static_cast<std::size_t>(c)] = 0;
            queue.push_back(c);
        }
    while (!queue.empty()) {
        const int c = queue.front();
        queue.pop_front();
        forNeighbours(c, [&](int n, int) {
            if (dist[static_cast<std::size_t>(n)] > dist[static_cast<std::size_t>(c)] + 1) {
                dist[static_cast<std::size_t>(n)] = dist[static_cast<std::size_t>(c)] + 1;
                queue.push_back(n);
            }
        });
    }
    return dist;
}

double distance2(int cell, double x, double y) {
    const double dx = cell % kSide - x, dy = cell / kSide - y;
    return dx * dx + dy * dy;
}

// The codes of the set by look, building codes left out: the ordinary terrain to draw from.
struct CodesByLook {
    std::vector<std::vector<int>> byLook;
    int beachFacing[4] = {-1, -1, -1, -1}; // north, east, south, west
    // Shallows whose tile draws surf on one side (north, east, south, west): they belong beside the
    // land on that side only, so they are not strewn over the open shallows.
    int shallowsShore[4] = {-1, -1, -1, -1};
    int canal = -1;
    const std::vector<int>& of(tables::TerrainLook look) const {
        return byLook[static_cast<std::size_t>(look)];
    }
};

CodesByLook codesOf(int set, const tables::TerrainSetDesign& design) {
    CodesByLook out;
    out.byLook.resize(static_cast<std::size_t>(tables::TerrainLook::Lock) + 1);
    static constexpr const char* kFacing[4] = {"facing north", "facing east", "facing south", "facing west"};
    for (int code = 0; code < static_cast<int>(design.size()); ++code) {
        if (code >= 48 && code < 64) continue;
        const tables::TerrainCode& t = design[static_cast<std::size_t>(code)];
        if (tables::terrainLookBuildingKind(t.look) != BuildingKind::None) continue;
        // Waters of a place of their own (canals, rivers, lakes, docks) are not strewn over the
        // open shallows; a canal is cut where the locks stand.
        const bool special =
            t.look == tables::TerrainLook::Shallows &&
            (t.name.find("canal") != std::string::npos || t.name.find("river") != std::string::npos ||
             t.name.find("lake") != std::string::npos || t.name.find("dock") != std::string::npos);
        if (t.name.find("canal") != std::string::npos && t.look == tables::TerrainLook::Shallows &&
            out.canal < 0)
            out.canal = code;
        const int shore = t.look == tables::TerrainLook::Shallows ? tables::terrainShoreSide(t.name) : -1;
        if (shore >= 0 && !special && out.shallowsShore[shore] < 0) out.shallowsShore[shore] = code;
        if (!special && shore < 0) out.byLook[static_cast<std::size_t>(t.look)].push_back(code);
        if (t.look == tables::TerrainLook::Beach)
            for (int f = 0; f < 4; ++f)
                if (t.name.find(kFacing[f]) != std::string::npos && out.beachFacing[f] < 0)
                    out.beachFacing[f] = code;
    }
    (void)set;
    return out;
}

int buildingCode(int set, BuildingKind kind) {
    for (int code = 48; code < 64; ++code)
        if (getBuildingKindOfCode(static_cast<WORD>(set), static_cast<BYTE>(code)) == kind) return code;
    return -1;
}

void appendWord(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The point on the edge behind heading d, in cells.
void edgePoint(int heading, double& x, double& y) {
    constexpr double kPoints[8][2] = {{32, 63}, {0, 63}, {0, 32},  {0, 0},
                                      {32, 0},  {63, 0}, {63, 32}, {63, 63}};
    x = kPoints[heading][0];
    y = kPoints[heading][1];
}

class MapBuilder {
  public:
    MapBuilder(const BaseMapRequest& r, const tables::TerrainSetDesign& design)
        : r_(r), design_(design), codes_(codesOf(r.set, design)), seed_(seedOf(r.code)) {
        land_.resize(kCells);
        for (int c = 0; c < kCells; ++c)
            land_[static_cast<std::size_t>(c)] = r.land.land[static_cast<std::size_t>(c)];
    }

    bool build(Bytes& out, std::string& error) {
        fitLand();
        shape();
        if (!placeBuildings(error)) return false;
        settleShoreShallows();
        writeEntry(out);
        return true;
    }

  private:
    bool isLand(int c) const { return land_[static_cast<std::size_t>(c)]; }
    int landCount() const { return static_cast<int>(std::count(land_.begin(), land_.end(), true)); }
    int quarterLand(int q) const {
        int n = 0;
        for (int c = 0; c < kCells; ++c)
            n += quarterOf(c) == q && isLand(c) ? 1 : 0;
        return n;
    }
    int quarterHigh(int q) const {
        return static_cast<int>(
            (r_.quarterLevels[static_cast<std::size_t>(q)] / double(kFullLand) + kQuarterSlack) *
            kQuarterCells);
    }
    int quarterLow(int q) const {
        return static_cast<int>(
            std::ceil((r_.quarterLevels[static_cast<std::size_t>(q)] / double(kFullLand) - kQuarterSlack) *
                      kQuarterCells));
    }

    // The coastline stays the real one, save that a quarter never strays from its strategic cell by
    // more than the test of the maps allows, and a speck of an island grows to hold its base.
    void fitLand() {
        // The town's centre: the land nearest to the place, else the middle of the base's own cell.
        centre_ = nearestWhere([&](int c) { return isLand(c); }, r_.placeX, r_.placeY);
        if (centre_ < 0) centre_ = 16 * kSide + 16;
        if (landCount() < kLeastLand) {
            land_[static_cast<std::size_t>(centre_)] = true;
            grow(centre_, kLeastLand);
        }
        for (int q = 0; q < 4; ++q) {
            while (quarterLand(q) > quarterHigh(q) && shave(q, false)) {
            }
            while (quarterLand(q) < quarterLow(q) && shave(q, true)) {
            }
        }
    }

    // Adds land by rings round a cell while each quarter has room.
    void grow(int from, int target) {
        std::vector<int> order(kCells);
        for (int c = 0; c < kCells; ++c)
            order[static_cast<std::size_t>(c)] = c;
        const double fx = from % kSide, fy = from / kSide;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double wa = distance2(a, fx, fy) * (0.7 + 0.6 * hashUnit(seed_, a, 0, 11));
            const double wb = distance2(b, fx, fy) * (0.7 + 0.6 * hashUnit(seed_, b, 0, 11));
            return wa < wb;
        });
        std::array<int, 4> room{};
        for (int q = 0; q < 4; ++q)
            room[static_cast<std::size_t>(q)] = quarterHigh(q) - quarterLand(q);
        for (int c : order) {
            if (landCount() >= target) break;
            auto& left = room[static_cast<std::size_t>(quarterOf(c))];
            if (isLand(c) || left <= 0) continue;
            land_[static_cast<std::size_t>(c)] = true;
            --left;
        }
    }

    // Turns one coastal cell of quarter q to water (or, with toLand, one water cell beside land to
    // land): the one farthest from the town. False when there is none.
    bool shave(int q, bool toLand) {
        int best = -1;
        double bestDistance = -1;
        for (int c = 0; c < kCells; ++c) {
            if (quarterOf(c) != q || isLand(c) == toLand || c == centre_) continue;
            bool shore = false;
            forNeighbours(c, [&](int n, int) { shore = shore || isLand(n) == toLand; });
            if (!shore) continue;
            const double d = toLand ? -distance2(c, centre_ % kSide, centre_ / kSide)
                                    : distance2(c, centre_ % kSide, centre_ / kSide);
            if (d > bestDistance || best < 0) {
                best = c;
                bestDistance = d;
            }
        }
        if (best < 0) return false;
        land_[static_cast<std::size_t>(best)] = toLand;
        return true;
    }

    template <typename P> int nearestWhere(P pred, double x, double y) const {
        int best = -1;
        double bestD = std::numeric_limits<double>::max();
        for (int c = 0; c < kCells; ++c)
            if (pred(c) && distance2(c, x, y) < bestD) {
                bestD = distance2(c, x, y);
                best = c;
            }
        return best;
    }

    int pick(tables::TerrainLook look, int cell, int salt) const {
        const auto& list = codes_.of(look);
        if (list.empty()) return -1;
        const double u = hashUnit(seed_, cell % kSide, cell / kSide, salt);
        return list[std::min(list.size() - 1,
                             static_cast<std::size_t>(u * static_cast<double>(list.size())))];
    }
    int pickAny(std::initializer_list<tables::TerrainLook> looks, int cell, int salt) const {
        std::vector<int> all;
        for (auto l : looks)
            all.insert(all.end(), codes_.of(l).begin(), codes_.of(l).end());
        if (all.empty()) return plainGround();
        const double u = hashUnit(seed_, cell % kSide, cell / kSide, salt);
        return all[std::min(all.size() - 1, static_cast<std::size_t>(u * static_cast<double>(all.size())))];
    }
    int plainGround() const { return getPlainGroundCode(static_cast<WORD>(r_.set)); }

    // Terrain from the coastline: deep sea, shallows near land, beaches on the shore, open land,
    // forest or jungle, hills and mountains inland, and a town round the base.
    void shape() {
        std::vector<bool> water(kCells);
        for (int c = 0; c < kCells; ++c)
            water[static_cast<std::size_t>(c)] = !isLand(c);
        toLand_ = distanceFrom(land_);
        inland_ = distanceFrom(water);
        code_.assign(kCells, 0);
        elevation_.assign(kCells, 0);
        const int townRadius = r_.set == 3 ? 6 : 4;
        for (int c = 0; c < kCells; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            const int x = c % kSide, y = c / kSide;
            if (!isLand(c)) {
                code_[i] = toLand_[i] <= kShallowReach ? shallowsCode(c) : 0;
                if (code_[i] < 0) code_[i] = 0;
                continue;
            }
            elevation_[i] = std::min(inland_[i], 10) * 0.3 + smoothNoise(seed_, x, y, 8, 2) * 8 +
                            smoothNoise(seed_, x, y, 3, 3) * 1.5 - 1;
            if (inland_[i] == 1) {
                code_[i] = beachCode(c);
                continue;
            }
            const double e = elevation_[i];
            const double cover = smoothNoise(seed_, x, y, 5, 4);
            using L = tables::TerrainLook;
            if (e < 4.5)
                code_[i] =
                    cover < 0.45 ? pickAny({L::OpenGround}, c, 5) : pickAny({L::Fields, L::Brush}, c, 5);
            else if (e < 7)
                code_[i] = cover < 0.3 ? pickAny({L::Brush, L::Fields}, c, 6)
                                       : pickAny({L::Forest, L::Jungle}, c, 6);
            else if (e < 9)
                code_[i] = pickAny({L::BrokenHills}, c, 7);
            else
                code_[i] =
                    hashUnit(seed_, x, y, 8) < 0.2 ? pickAny({L::Rock}, c, 9) : pickAny({L::Mountains}, c, 9);
            if (distance2(c, centre_ % kSide, centre_ / kSide) <= townRadius * townRadius &&
                hashUnit(seed_, x, y, 10) < 0.85)
                code_[i] = pickAny({L::Town}, c, 11);
        }
    }

    // Shallows beside the land take, now and then, the code whose surf lies on the land's side.
    int shallowsCode(int c) const {
        int side = -1;
        forNeighbours(c, [&](int n, int d) {
            if (isLand(n) && side < 0) side = d;
        });
        if (side >= 0 && codes_.shallowsShore[side] >= 0 && hashUnit(seed_, c, 2, 14) < 0.6)
            return codes_.shallowsShore[side];
        return pick(tables::TerrainLook::Shallows, c, 1);
    }

    // A channel cut through the land leaves water where a shore's surf was drawn to meet the land:
    // those cells become open shallows.
    void settleShoreShallows() {
        for (int c = 0; c < kCells; ++c)
            for (int side = 0; side < 4; ++side) {
                if (code_[static_cast<std::size_t>(c)] != codes_.shallowsShore[side]) continue;
                bool land = false;
                forNeighbours(c, [&](int n, int d) { land = land || (d == side && isLand(n)); });
                if (!land)
                    code_[static_cast<std::size_t>(c)] =
                        std::max(0, pick(tables::TerrainLook::Shallows, c, 1));
            }
    }

    int beachCode(int c) const {
        int facing = -1;
        forNeighbours(c, [&](int n, int d) {
            if (!isLand(n) && facing < 0) facing = d;
        });
        if (facing >= 0 && codes_.beachFacing[facing] >= 0 && hashUnit(seed_, c, 1, 12) < 0.6)
            return codes_.beachFacing[facing];
        const int code = pick(tables::TerrainLook::Beach, c, 13);
        return code < 0 ? plainGround() : code;
    }

    bool admitsShips(int c) const {
        const auto& t = design_[static_cast<std::size_t>(code_[static_cast<std::size_t>(c)])];
        return (t.flags & 0x3) == 0x3;
    }
    bool isDeep(int c) const {
        return design_[static_cast<std::size_t>(code_[static_cast<std::size_t>(c)])].look ==
               tables::TerrainLook::DeepSea;
    }

    // The sea the ships come in on: of the bodies of water, the one with the most deep sea.
    void findMainSea() {
        mainSea_.assign(kCells, false);
        std::vector<int> body(kCells, -1);
        int bestBody = -1, bestDeep = 0, bodies = 0;
        for (int start = 0; start < kCells; ++start) {
            if (body[static_cast<std::size_t>(start)] >= 0 || isLand(start)) continue;
            int deep = 0;
            std::vector<int> stack{start};
            body[static_cast<std::size_t>(start)] = bodies;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                deep += isDeep(c) && c % kSide != 0 && c / kSide != 0 ? 1 : 0;
                forNeighbours(c, [&](int n, int) {
                    if (!isLand(n) && body[static_cast<std::size_t>(n)] < 0) {
                        body[static_cast<std::size_t>(n)] = bodies;
                        stack.push_back(n);
                    }
                });
            }
            if (deep > bestDeep) {
                bestDeep = deep;
                bestBody = bodies;
            }
            ++bodies;
        }
        for (int c = 0; c < kCells; ++c)
            mainSea_[static_cast<std::size_t>(c)] =
                bestBody >= 0 && body[static_cast<std::size_t>(c)] == bestBody;
        hasSea_ = bestBody >= 0;
        // Deep water that ships could never be brought onto (a scrap on the map's first row or
        // column) is shallows: the map has no sea, and they arrive on the open sea's cells.
        if (!hasSea_)
            for (int c = 0; c < kCells; ++c)
                if (isDeep(c))
                    code_[static_cast<std::size_t>(c)] =
                        std::max(0, pick(tables::TerrainLook::Shallows, c, 1));
    }

    bool free(int c) const { return !taken_[static_cast<std::size_t>(c)]; }
    bool building(int c) const {
        return code_[static_cast<std::size_t>(c)] >= 48 && code_[static_cast<std::size_t>(c)] < 64;
    }
    bool besideMainSea(int c) const {
        bool beside = false;
        forNeighbours(c, [&](int n, int) { beside = beside || mainSea_[static_cast<std::size_t>(n)]; });
        return beside;
    }
    bool besideWater(int c) const {
        bool beside = false;
        forNeighbours(c, [&](int n, int) { beside = beside || !isLand(n); });
        return beside;
    }

    // The free cell that scores least by `score` among those `ok` admits; -1 when none.
    template <typename Ok, typename Score> int best(Ok ok, Score score) const {
        int found = -1;
        double least = std::numeric_limits<double>::max();
        for (int c = 0; c < kCells; ++c) {
            if (!free(c) || !ok(c)) continue;
            const double s = score(c);
            if (s < least) {
                least = s;
                found = c;
            }
        }
        return found;
    }

    void put(int cell, BuildingKind kind) {
        code_[static_cast<std::size_t>(cell)] = buildingCode(r_.set, kind);
        taken_[static_cast<std::size_t>(cell)] = true;
        // Nothing else stands next to a building, so that each reads as its own cell.
        forNeighbours(cell, [&](int n, int) { taken_[static_cast<std::size_t>(n)] = true; });
    }

    bool placeBuildings(std::string& error) {
        findMainSea();
        taken_.assign(kCells, false);
        for (int c = 0; c < kCells; ++c)
            taken_[static_cast<std::size_t>(c)] = !isLand(c);
        const double cx = centre_ % kSide, cy = centre_ / kSide;
        auto near = [&](double x, double y) { return [=](int c) { return distance2(c, x, y); }; };
        auto has = [&](BuildingKind kind) {
            return std::count(r_.buildingKinds.begin(), r_.buildingKinds.end(), kind);
        };
        for (BuildingKind kind : r_.buildingKinds)
            if (buildingCode(r_.set, kind) < 0) {
                error = r_.code + ": terrain set " + std::to_string(r_.set) +
                        " has no code for building kind " + std::to_string(kindByte(kind));
                return false;
            }
        int port = -1;
        if (has(BuildingKind::Port) != 0) {
            port = best([&](int c) { return inland_[static_cast<std::size_t>(c)] == 1 && besideMainSea(c); },
                        near(cx, cy));
            if (port < 0)
                port = best([&](int c) { return inland_[static_cast<std::size_t>(c)] == 1; }, near(cx, cy));
            if (port < 0) return fail(error, BuildingKind::Port);
            put(port, BuildingKind::Port);
        }
        const int anchor = port >= 0 ? port : centre_;
        const double ax = anchor % kSide, ay = anchor / kSide;
        for (BuildingKind kind : r_.buildingKinds) {
            if (kind == BuildingKind::Port) continue;
            int cell = -1;
            const auto depth = [&](int c) { return inland_[static_cast<std::size_t>(c)]; };
            switch (kind) {
            case BuildingKind::Headquarters: // inland of the port
                cell = best([&](int c) { return depth(c) >= 3 && depth(c) <= 5; }, near(ax, ay));
                if (cell < 0) cell = best([&](int c) { return depth(c) >= 2; }, near(ax, ay));
                break;
            case BuildingKind::Airfield: // on open land a little way off the town
                cell = best([&](int c) { return depth(c) >= 2; },
                            [&](int c) {
                                return std::abs(std::sqrt(distance2(c, cx, cy)) - 9) * 3 +
                                       elevation_[static_cast<std::size_t>(c)];
                            });
                break;
            case BuildingKind::Battery: // on the coast, facing the sea the ships come on
                cell = best([&](int c) { return depth(c) == 1 && (besideMainSea(c) || !hasSea_); },
                            [&](int c) { return std::abs(std::sqrt(distance2(c, ax, ay)) - 5); });
                if (cell < 0) cell = best([&](int c) { return depth(c) == 1; }, near(ax, ay));
                break;
            case BuildingKind::Radar: // on high ground near the town
                cell = best([&](int c) { return depth(c) >= 2; },
                            [&](int c) {
                                return std::sqrt(distance2(c, cx, cy)) * 0.6 -
                                       elevation_[static_cast<std::size_t>(c)];
                            });
                break;
            case BuildingKind::FuelTank: // near the port
                cell = best([&](int c) { return depth(c) >= 2; }, near(ax, ay));
                break;
            case BuildingKind::Lock: // at the head of a channel cut inland from the port
                cell = best([&](int c) { return depth(c) == 4; }, near(ax, ay));
                if (cell >= 0)
                    cutChannel(cell);
                else
                    cell = best([&](int c) { return depth(c) == 1; }, near(ax, ay));
                break;
            default: // capital, factories and works in the town
                cell = best([&](int c) { return depth(c) >= 2; }, near(cx, cy));
                break;
            }
            if (cell < 0) cell = best([&](int c) { return isLand(c); }, near(cx, cy));
            if (cell < 0) {
                // A crowded island: beside another building rather than nowhere.
                std::fill(taken_.begin(), taken_.end(), false);
                cell = best([&](int c) { return isLand(c) && !building(c); }, near(cx, cy));
            }
            if (cell < 0) return fail(error, kind);
            put(cell, kind);
            if (kind == BuildingKind::Airfield) clearAround(cell);
        }
        return true;
    }

    // The airfield's field: open ground on the land round it that holds no building.
    void clearAround(int cell) {
        const int x = cell % kSide, y = cell / kSide;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                const int n = ny * kSide + nx;
                if (isLand(n) && !building(n) && inland_[static_cast<std::size_t>(n)] >= 2)
                    code_[static_cast<std::size_t>(n)] = plainGround();
            }
    }

    // Water from the cell down to the shore by ever shallower inland depth: the locks' channel.
    void cutChannel(int from) {
        const int water =
            codes_.canal >= 0 ? codes_.canal : std::max(0, pick(tables::TerrainLook::Shallows, from, 1));
        for (int at = from;;) {
            int next = -1;
            forNeighbours(at, [&](int n, int) {
                if (next < 0 &&
                    inland_[static_cast<std::size_t>(n)] < inland_[static_cast<std::size_t>(at)] &&
                    !building(n))
                    next = n;
            });
            if (next < 0 || !isLand(next)) return;
            land_[static_cast<std::size_t>(next)] = false;
            code_[static_cast<std::size_t>(next)] = water;
            taken_[static_cast<std::size_t>(next)] = true;
            at = next;
        }
    }

    bool fail(std::string& error, BuildingKind kind) const {
        error = r_.code + ": no room on the battle map for building kind " + std::to_string(kindByte(kind));
        return false;
    }

    void writeEntry(Bytes& out) {
        out.clear();
        // Ships: the deep sea of the main sea nearest each edge point, off row and column 0 (an
        // entry cell with a 0 coordinate is taken for none).
        bool anyDeep = false;
        for (int c = 0; c < kCells; ++c)
            anyDeep = anyDeep || (mainSea_[static_cast<std::size_t>(c)] && isDeep(c));
        for (int d = 0; d < 8; ++d) {
            double ex = 0, ey = 0;
            edgePoint(d, ex, ey);
            const int cell = anyDeep ? nearestWhere(
                                           [&](int c) {
                                               return mainSea_[static_cast<std::size_t>(c)] && isDeep(c) &&
                                                      c % kSide != 0 && c / kSide != 0;
                                           },
                                           ex, ey)
                                     : -1;
            appendWord(out, cell < 0 ? openSeaEntryCell(d) : (cell % kSide) | (cell / kSide) << 8);
        }
        for (int d = 0; d < 8; ++d) {
            double ex = 0, ey = 0;
            edgePoint(d, ex, ey);
            const int cell = nearestWhere([&](int c) { return isLand(c); }, ex, ey);
            appendWord(out, cell < 0 ? 0 : (cell % kSide) | (cell / kSide) << 8);
        }
        appendWord(out, r_.set);
        for (int c = 0; c < kCells; ++c)
            out.push_back(static_cast<std::uint8_t>(code_[static_cast<std::size_t>(c)]));
    }

    const BaseMapRequest& r_;
    const tables::TerrainSetDesign& design_;
    CodesByLook codes_;
    std::uint64_t seed_;
    std::vector<bool> land_;
    std::vector<bool> mainSea_;
    std::vector<bool> taken_;
    std::vector<int> toLand_, inland_, code_;
    std::vector<double> elevation_;
    int centre_ = 0;
    bool hasSea_ = false;
};

} // namespace

bool makeBaseMap(const BaseMapRequest& request, const tables::TerrainSetDesign& design, Bytes& out,
                 std::string& error) {
    MapBuilder builder(request, design);
    return builder.build(out, error);
}

int openSeaEntryCell(int heading) {
    constexpr int kMiddle = kSide / 2;
    constexpr int kNear = 1;
    constexpr int kFar = kSide - 2;
    constexpr int kCellsAt[8][2] = {{kMiddle, kFar},  {kNear, kFar}, {kNear, kMiddle}, {kNear, kNear},
                                    {kMiddle, kNear}, {kFar, kNear}, {kFar, kMiddle},  {kFar, kFar}};
    return kCellsAt[heading][0] | kCellsAt[heading][1] << 8;
}

} // namespace mkdata
