// The scenario files: for every row of content/world/scenarios.tsv, game/<file> ("scen001.scn"...)
// holding the scenario record, the country group, the base table and the commander table in the
// forms their loaders read. The record names the scenario's event table (<stem>.evt) and text
// table (<stem>.msg), which the event scripts maker assembles from content/events/.
//
// Node slots: a base's six route-node slots carry its sea lanes and its roads. The sea lanes come
// from the route table (game/WORLD.mov), each in the slot its head gives, so that the node graph and
// the route table agree: this maker needs the route table's, which runs first, with --only too.
// Roads join bases with land between them (land_roads.h) in the slots left free; shipping links join
// what is left of each country apart.
// Every country then reaches its bases from its home base, which is checked.
//
// Roads join neighbours, in the one slot order, landroads::planRoads, which the route table's maker
// follows too for the lanes a port gives up to its roads. A leap takes no slot: a road whose ends a
// base between them joins by two shorter roads that together run at most half as long again
// (ワルシャワ–ローマ, with ニュルンベルク between), or, between near neighbours, past a base nearly on
// its line (漢口–香港, past 長沙; the figure is in land_roads.h), so that no road runs past the bases
// on its way; a base next to either end stands at that end, not between (東京–名古屋 keeps its road
// beside 横須賀). A base between joins both ends instead: first, shortest first, the leaps' legs
// take their slots, both legs of a leap or neither, through each base between in turn till one can
// take them (大阪–大湊 past 名古屋, where 舞鶴's slots are full), and near neighbours a few cells apart
// with no base between take their road (舞鶴–大阪) before any longer link. A pair whose bases between
// cannot take both legs then leaps only if its legs are joined by its own turn in what follows;
// else, where a base between stands on its line, a far road of that base gives way to the legs (or
// the route table's maker gave up one of its sea lanes), and only where none can is the road kept.
// Then a base's slots go to its near neighbours on land (within 20 cells) before any far road,
// nearest first (a road across a border counting twice its length); then the far roads take the
// slots left, nearest first. Last, a longer road joins the parts of a land that these leave apart.
// So a near neighbour across a border (ワルシャワ–ミンスク, 15 cells) is not crowded out of a base's
// slots by its own country's far roads, nor by roads that leap over the base next door
// (ミンスク–オデッサ past キエフ).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content_registry.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "land_mask.h"
#include "land_roads.h"
#include "move_map.h"
#include "tables/world_tables.h"

namespace {

using mkdata::Bytes;

// The names the records give to the data files every scenario shares.
constexpr const char* kUnitFile = "UNITDATA.KTQ";
constexpr const char* kArmFile = "ARMDATA1.KTQ";
constexpr const char* kArmFile2 = "ARMDATA2.KTQ";
constexpr const char* kMapPictureStem = "STRMAP";

void putText(Bytes& b, std::size_t at, std::size_t width, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), std::min(width, text.size()));
}

struct Nodes {
    std::array<std::uint8_t, 6> slot{}; // neighbour + 1, 0 = none
    std::uint8_t roads = 0;
    // The slots of the route table's sea lanes and of the shipping links, for the list of links
    // without a road; the record keeps only the roads.
    std::uint8_t lanes = 0;
    std::uint8_t shipping = 0;
};

// Sets of bases joined so far: each base starts in a set of its own.
struct DisjointSets {
    explicit DisjointSets(std::size_t n) : parent(n) {
        for (std::size_t i = 0; i < n; ++i)
            parent[i] = i;
    }
    std::size_t root(std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { parent[root(a)] = root(b); }

    std::vector<std::size_t> parent;
};

// Shipping links: a country supplies its bases over its node links, through its own bases. Where
// the lanes and roads leave a country's bases in parts (its nearest ports by sea belong to others),
// its ports nearest to each other across two parts are joined by a link without a road, as long as
// both have a free slot; done for the owners of each era, 1941 first.
void joinCountriesBySea(const world::World& w, std::vector<Nodes>& nodes) {
    const std::size_t n = w.bases.size();
    for (const auto& era : world::eras()) {
        DisjointSets sets(n);
        auto owner = [&](std::size_t b) { return w.bases[b].ownerIn(era); };
        for (std::size_t b = 0; b < n; ++b)
            for (std::uint8_t node : nodes[b].slot)
                if (node != 0 && owner(node - 1u) == owner(b)) sets.join(b, node - 1u);
        std::vector<std::tuple<int, std::size_t, std::size_t>> pairs;
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b) {
                if (!w.bases[a].port || !w.bases[b].port || owner(a) != owner(b) ||
                    owner(a) == world::kNoOwner)
                    continue;
                const int dx = landroads::wrapDx(w.bases[a].x, w.bases[b].x);
                const int dy = std::abs(w.bases[a].y - w.bases[b].y);
                pairs.emplace_back(dx * dx + dy * dy, a, b);
            }
        std::sort(pairs.begin(), pairs.end());
        auto freeSlot = [&](std::size_t b) {
            for (std::size_t s = 0; s < 6; ++s)
                if (nodes[b].slot[s] == 0) return s;
            return std::size_t{6};
        };
        for (const auto& [d, a, b] : pairs) {
            if (sets.root(a) == sets.root(b)) continue;
            const std::size_t sa = freeSlot(a), sb = freeSlot(b);
            if (sa == 6 || sb == 6) continue;
            nodes[a].slot[sa] = static_cast<std::uint8_t>(b + 1);
            nodes[b].slot[sb] = static_cast<std::uint8_t>(a + 1);
            nodes[a].shipping |= static_cast<std::uint8_t>(1u << sa);
            nodes[b].shipping |= static_cast<std::uint8_t>(1u << sb);
            sets.join(a, b);
        }
    }
}

std::string cellsText(double cells) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", cells);
    return text;
}

using BasePair = std::pair<std::size_t, std::size_t>; // the lower number first

// How long a road between two bases counts, where it counts more than its length: across a border.
std::string counted(const std::vector<landroads::Place>& places, std::size_t a, std::size_t b) {
    const int square = landroads::countedSquare(places[a], places[b]);
    if (square == landroads::squaredCells(places[a], places[b])) return "";
    return " (" + cellsText(std::sqrt(double(square))) + " counted across a border)";
}

// Why a pair of one land mass got no road, by pair; listed whether linked or not for a pair within
// a road's reach and for one whose way over land is too long (the sea lies between them).
struct NoRoad {
    std::string why;
    bool listed = false;
};
using NoRoadReasons = std::map<BasePair, NoRoad>;

// Why a pair of one land mass whose way over land is too long gets no road.
std::string wayTooLong(const landroads::Pair& p) {
    const std::string bound = cellsText(p.wayBound());
    if (p.way == landroads::kNoWay)
        return "one mass, but no way over land within the " + bound + " cells a road may take";
    return "one mass, but " + cellsText(p.way / double(landroads::kWayStep)) +
           " cells round by land, past the " + bound + " a road may take";
}

// Why a leap gets no road: the base between its ends, and the way through it.
std::string leapsOver(const world::World& w, const std::vector<landroads::Place>& places,
                      const landroads::Pair& p, std::size_t c) {
    auto cells = [&](std::size_t a, std::size_t b) {
        return std::sqrt(double(landroads::squaredCells(places[a], places[b])));
    };
    char times[16];
    std::snprintf(times, sizeof times, "%.3f", (cells(p.a, c) + cells(c, p.b)) / cells(p.a, p.b));
    return "one mass and a way over land, but " + w.bases[c].name + " stands between (" +
           cellsText(cells(p.a, c)) + " and " + cellsText(cells(c, p.b)) + " cells to the two, " + times +
           " times the road)";
}

// The node slots of the slot order (landroads::planRoads: the route table's sea lanes, the roads,
// and links without a road where the sea parts two ports), then the shipping links. Each pair of
// one land mass that gets no road is given its reason.
std::vector<Nodes> nodeSlots(const world::World& w, const std::vector<landroads::Place>& places,
                             const std::vector<landroads::Pair>& pairs, std::span<const std::uint8_t> movHead,
                             NoRoadReasons& reasons) {
    const landroads::RoadPlan plan = landroads::planRoads(places, pairs, movHead);
    std::vector<Nodes> nodes(w.bases.size());
    for (std::size_t b = 0; b < nodes.size(); ++b)
        nodes[b] = {plan.nodes[b].slot, plan.nodes[b].roads, plan.nodes[b].lanes, 0};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const landroads::Pair& p = pairs[i];
        const landroads::PairPlan& made = plan.pairs[i];
        std::string why;
        switch (made.outcome) {
        case landroads::Outcome::Road:
            continue;
        case landroads::Outcome::Unplaced:
            if (p.withinReach()) continue;
            why = p.road() ? "one mass, past a road's " + std::to_string(landroads::kMaxRoadCells) +
                                 " cells" + counted(places, p.a, p.b) + " and joined by other roads"
                           : wayTooLong(p);
            break;
        case landroads::Outcome::Leap:
            why = leapsOver(w, places, p, made.base);
            break;
        case landroads::Outcome::SlotsTaken:
            why = "one mass and a way over land, but " + w.bases[made.base].name + "'s six slots are taken";
            break;
        case landroads::Outcome::Parted:
            why = wayTooLong(p);
            break;
        case landroads::Outcome::GaveWay:
            why = "one mass and a way over land, but its slot went to " + w.bases[made.base].name +
                  "'s road past it";
            break;
        }
        reasons[{p.a, p.b}] = {why, made.listed};
    }
    joinCountriesBySea(w, nodes);
    return nodes;
}

// Each link the node slots leave without a road, each pair of one land mass within a road's reach
// that gets no road or that the sea parts, and each pair of near neighbours on two masses, whether
// linked or not: the two bases, how far apart, why no road joins them (the masses they stand on, the
// way against its bound, the base between them, the full slots or the road's reach) and what joins
// them instead. One line a pair, in base order.
std::vector<std::string> linksWithoutRoad(const world::World& w, const std::vector<landroads::Place>& places,
                                          const geography::LandMask& mask, const std::vector<Nodes>& nodes,
                                          const NoRoadReasons& reasons) {
    const std::vector<landroads::Body> bodies = landroads::bodiesOf(places, mask);
    auto onMass = [&](std::size_t b, bool first) {
        const landroads::Body& body = bodies[b];
        if (body.number < 0)
            return w.bases[b].name + " on no mass (none wholly land within " +
                   std::to_string(landroads::kWayReachCells) + " cells)";
        return w.bases[b].name + " on " + (first ? "the mass" : "that") + " of " +
               std::to_string(body.cells) + (body.cells == 1 ? " cell" : " cells") + " at " +
               std::to_string(body.x) + "," + std::to_string(body.y);
    };
    // What joins two bases: empty for a road.
    auto linkOf = [&](std::size_t a, std::size_t b) -> std::string {
        for (const auto& [from, to] : {BasePair{a, b}, BasePair{b, a}})
            for (std::size_t s = 0; s < 6; ++s) {
                if (nodes[from].slot[s] != to + 1) continue;
                const auto bit = static_cast<std::uint8_t>(1u << s);
                if ((nodes[from].roads & bit) != 0) return "";
                if ((nodes[from].lanes & bit) != 0) return "its sea lane";
                return (nodes[from].shipping & bit) != 0 ? "a shipping link" : "a link without a road";
            }
        return "no link";
    };
    std::set<BasePair> listed;
    for (std::size_t a = 0; a < nodes.size(); ++a)
        for (std::uint8_t node : nodes[a].slot)
            if (node != 0)
                listed.insert({std::min<std::size_t>(a, node - 1u), std::max<std::size_t>(a, node - 1u)});
    for (const auto& [pair, reason] : reasons)
        if (reason.listed) listed.insert(pair);
    // Near neighbours that the sea parts onto two masses (or one on no mass), linked or not.
    for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a + 1; b < places.size(); ++b)
            if ((bodies[a].number < 0 || bodies[a].number != bodies[b].number) &&
                landroads::squaredCells(places[a], places[b]) <=
                    landroads::kNearCells * landroads::kNearCells)
                listed.insert({a, b});
    std::vector<std::string> lines;
    for (const auto& [a, b] : listed) {
        const std::string link = linkOf(a, b);
        if (link.empty()) continue;
        std::string why;
        if (const auto known = reasons.find({a, b}); known != reasons.end())
            why = known->second.why;
        else if (bodies[a].number < 0 || bodies[a].number != bodies[b].number)
            why = onMass(a, true) + ", " + onMass(b, false);
        else
            why = "one mass, past the " + std::to_string(landroads::kMaxJoiningRoadCells) +
                  " cells a road may join" + counted(places, a, b);
        lines.push_back(w.bases[a].name + " - " + w.bases[b].name + " (" +
                        cellsText(std::sqrt(double(landroads::squaredCells(places[a], places[b])))) +
                        " cells): " + why + ": " + link);
    }
    return lines;
}

// Every country reaches each base it holds at the start of every era from its home base, through
// its own and its allies' bases (but for their secret ones), as the day step's network search
// walks them: along a road, or a link with a port at one end, whose transport ships carry the
// supplies. Each base that cannot be reached is named, but a besieged one: a base whose slots are
// all in use and lead to its owner's enemies alone (a front of a later era) is noted.
bool checkCountriesReachTheirBases(mkdata::ContentContext& ctx, const world::World& w,
                                   const std::vector<Nodes>& nodes, std::vector<std::string>& besieged) {
    bool ok = true;
    const std::size_t n = w.bases.size();
    for (const auto& era : world::eras())
        for (int no = 0; no < world::kCountryCount; ++no) {
            const world::Country* c = w.country(no, era);
            auto owner = [&](std::size_t b) { return w.bases[b].ownerIn(era); };
            const world::Base* home = c == nullptr ? nullptr : w.base(c->home);
            auto friendly = [&](std::size_t b) {
                const int o = owner(b);
                if (o == no) return true;
                return o != world::kNoOwner && c != nullptr && !w.bases[b].has("secret") &&
                       c->relations[static_cast<std::size_t>(o)] == kRelationAlliance;
            };
            std::vector<bool> reached(n, false);
            std::vector<std::size_t> stack;
            if (home != nullptr && owner(static_cast<std::size_t>(home->no)) == no) {
                reached[static_cast<std::size_t>(home->no)] = true;
                stack.push_back(static_cast<std::size_t>(home->no));
            }
            while (!stack.empty()) {
                const std::size_t b = stack.back();
                stack.pop_back();
                for (std::size_t s = 0; s < 6; ++s) {
                    const std::uint8_t node = nodes[b].slot[s];
                    if (node == 0 || reached[node - 1u] || !friendly(node - 1u)) continue;
                    const bool road = (nodes[b].roads & (1u << s)) != 0;
                    if (!road && !w.bases[b].port && !w.bases[node - 1u].port) continue;
                    reached[node - 1u] = true;
                    stack.push_back(node - 1u);
                }
            }
            auto enemy = [&](std::size_t b) {
                const int o = owner(b);
                return o != world::kNoOwner && c != nullptr &&
                       c->relations[static_cast<std::size_t>(o)] == kRelationWar;
            };
            for (std::size_t b = 0; b < n; ++b) {
                if (owner(b) != no || reached[b]) continue;
                const std::string where =
                    w.bases[b].name + " of country " + std::to_string(no) + " at the start of " + era;
                if (std::ranges::all_of(nodes[b].slot,
                                        [&](std::uint8_t node) { return node != 0 && enemy(node - 1u); }))
                    besieged.push_back(where);
                else
                    ok = ctx.fail("cannot reach " + where + " from its home base");
            }
        }
    return ok;
}

int basePoints(const world::Base& b) {
    int p = 0;
    if (b.has("capital")) p += 300;
    if (b.has("city")) p += 150;
    if (b.has("keyfactory")) p += 250;
    if (b.has("factory")) p += 150;
    if (b.has("oil")) p += 200;
    if (b.has("special")) p += 100;
    if (b.has("naval"))
        p += 80;
    else if (b.port)
        p += 50;
    return p == 0 ? 20 : std::min(p, 1000);
}

Bytes baseRecord(const world::Base& b, const std::string& era, const Nodes& nodes) {
    Bytes r(kBaseRecordSize, 0);
    // In play; a naval base has a dock; a secret base is hidden from the other countries.
    r[0] = static_cast<std::uint8_t>(0x01 | (b.has("naval") ? 0x04 : 0) | (b.has("secret") ? 0x08 : 0));
    r[1] = static_cast<std::uint8_t>(b.ownerIn(era));
    putText(r, 2, 16, b.nameCp932);
    putText(r, 18, 3, b.code);
    r[21] = static_cast<std::uint8_t>(b.no + 1); // battle map: one per base, entry 0 is the open sea
    storeLe16(r.data() + 22, static_cast<std::uint16_t>(b.x));
    storeLe16(r.data() + 24, static_cast<std::uint16_t>(b.y));
    storeLe16(r.data() + 26, static_cast<std::uint16_t>(basePoints(b)));
    const bool major = b.has("capital") || b.has("naval") || b.has("keyfactory");
    storeLe16(r.data() + 28, major ? 1000 : (b.has("city") || b.port ? 500 : 200));
    storeLe16(r.data() + 30, b.has("radar") ? 200 : 50);
    r[32] = static_cast<std::uint8_t>(b.port ? (b.has("naval") ? 10 : 4) : 0);
    for (std::size_t s = 0; s < 6; ++s)
        r[34 + s] = nodes.slot[s];
    r[40] = nodes.roads;
    const auto buildings = world::buildingsOf(b);
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        const std::size_t at = kBaseHeadSize + i * kBuildingRecordSize;
        const auto [kind, endurance] = buildings[i];
        if (kind == BuildingKind::None) continue;
        r[at] = 2; // standing, work goes on
        r[at + 1] = kindByte(kind);
        r[at + 2] = static_cast<std::uint8_t>(i);
        r[at + 3] = static_cast<std::uint8_t>(endurance / kEnduranceStep);
        storeLe16(r.data() + at + 4, static_cast<std::uint16_t>(endurance));
        // Placeholder cells: the battle map of the base places its buildings anew.
        r[at + 6] = static_cast<std::uint8_t>(16 + 4 * i);
        r[at + 7] = 32;
    }
    return r;
}

int baseNumber(const world::World& w, const std::string& code) {
    const auto* b = w.base(code);
    return b == nullptr ? 0 : b->no;
}

// Conference standing follows the relation: allies trust each other, enemies do not.
signed char conferenceOf(int relation) {
    static constexpr signed char kByRelation[4] = {50, 0, -20, -50};
    return kByRelation[relation];
}

Bytes countryGroup(const world::World& w, const std::string& era) {
    Bytes g;
    for (int no = 0; no < world::kCountryCount; ++no) {
        const world::Country& c = *w.country(no, era);
        Bytes r(kCountryRecordSize, 0);
        r[country_field::kStatus] = static_cast<std::uint8_t>(c.status);
        putText(r, country_field::kName, 16, c.nameCp932);
        r[country_field::kCapital] = static_cast<std::uint8_t>(baseNumber(w, c.capital));
        r[country_field::kKeyBase] = static_cast<std::uint8_t>(baseNumber(w, c.home));
        r[country_field::kPresident] = static_cast<std::uint8_t>(c.head);
        storeLe32(r.data() + country_field::kCPoint, static_cast<std::uint32_t>(c.cPoint));
        storeLe16(r.data() + country_field::kSPoint, static_cast<std::uint16_t>(c.sPoint));
        storeLe16(r.data() + country_field::kMPoint, static_cast<std::uint16_t>(c.mPoint));
        storeLe16(r.data() + country_field::kProfPoint, static_cast<std::uint16_t>(c.profPoint));
        storeLe16(r.data() + country_field::kMaxFPoint, static_cast<std::uint16_t>(c.maxFPoint));
        storeLe32(r.data() + country_field::kReservist, static_cast<std::uint32_t>(c.reservist));
        for (int k = 0; k < world::kCountryCount; ++k) {
            const int rel = c.relations[static_cast<std::size_t>(k)];
            r[country_field::kDiplo + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(rel);
            r[country_field::kConf + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(k == no ? 0 : conferenceOf(rel));
        }
        r[country_field::kStatus2] = static_cast<std::uint8_t>(c.status2);
        g.insert(g.end(), r.begin(), r.end());
    }
    // Plans 40, intelligence 140 and its dates 24: empty until play fills them.
    g.resize(g.size() + kMajorPowerCount * kPlanRowSize + 4 * kIntelRowSize + 4 * 6, 0);
    // Force patterns of the computer powers: ships of a new squadron by squadron kind 0-6
    // (transport convoys the largest), then fleet pattern 0.
    static constexpr std::uint8_t kPattern[kForcePatternRowSize] = {4, 4, 2, 4, 4, 4, 6, 0};
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        g.insert(g.end(), std::begin(kPattern), std::end(kPattern));
    // Scout rings, production lines and the weapon stock start empty.
    g.resize(g.size() + kMajorPowerCount * kScoutRingSize + kProductionTableSize + kStockTableSize, 0);
    return g;
}

Bytes commanderTable(const world::World& w) {
    Bytes t(kCommanderTableSize, 0);
    for (const auto& c : w.commanders) {
        const std::size_t at = static_cast<std::size_t>(c.no) * kCommanderRecordSize;
        t[at] = static_cast<std::uint8_t>(c.status | (c.admiral ? 0x80 : 0));
        t[at + 1] = static_cast<std::uint8_t>(c.country);
        std::memcpy(t.data() + at + 2, c.nameCp932.data(), c.nameCp932.size());
        t[at + 18] = static_cast<std::uint8_t>(c.type);
        for (std::size_t s = 0; s < 5; ++s)
            t[at + 19 + s] = static_cast<std::uint8_t>(c.skills[s]);
        t[at + 24] = static_cast<std::uint8_t>(c.special);
    }
    return t;
}

void putDate(Bytes& r, std::size_t at, const world::Date& d) {
    r[at] = static_cast<std::uint8_t>(d.year - 1925);
    r[at + 1] = static_cast<std::uint8_t>(d.month);
    r[at + 2] = static_cast<std::uint8_t>(d.day);
}

std::string stemOf(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

Bytes scenarioRecord(const world::Scenario& s, std::size_t baseCount) {
    Bytes r(kScenarioRecordSize, 0);
    std::string title;
    world::toCp932(s.title, title);
    putText(r, 0, 31, title);
    putDate(r, scenario_field::kStartDate, s.start);
    putDate(r, scenario_field::kSecondDate, s.second);
    putText(r, scenario_field::kMapGraphFile, 7, kMapPictureStem);
    r[scenario_field::kNumCountry] = static_cast<std::uint8_t>(world::kCountryCount);
    storeLe16(r.data() + scenario_field::kNumBase, static_cast<std::uint16_t>(baseCount));
    putText(r, scenario_field::kUnitFile, 13, kUnitFile);
    putText(r, scenario_field::kArmFile, 13, kArmFile);
    putText(r, scenario_field::kArmFile2, 13, kArmFile2);
    putText(r, scenario_field::kMoveMapFile, 13, geography::kMoveMapFile);
    putText(r, scenario_field::kEventFile, 17, stemOf(s.file) + ".evt");
    putText(r, scenario_field::kTextFile, 17, stemOf(s.file) + ".msg");
    return r;
}

bool makeWorld(mkdata::ContentContext& ctx) {
    world::World w;
    std::string error;
    if (!world::readWorld(ctx.contentDir(), w, error)) return ctx.fail(error);
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    for (const auto& b : w.bases) {
        if (mask.level(b.x, b.y) == 0) return ctx.fail("base " + b.code + " stands in the sea");
        if (!world::checkBuildingsPlaceable(b, error)) return ctx.fail(error);
    }

    // The route table's head: the sea lanes that take their slots first.
    const std::string routeTableFile = movTableFileName(geography::kMoveMapFile);
    Bytes mov;
    if (!ctx.readSource(std::filesystem::absolute(ctx.gameDir() / routeTableFile), mov)) return false;
    if (mov.size() != kMovTableSize)
        return ctx.fail(routeTableFile + " is not a route table of " + std::to_string(kMovTableSize) +
                        " bytes");
    const std::span<const std::uint8_t> movHead(mov.data(), kMovHeadSize);
    std::vector<landroads::Place> places;
    for (const world::Base& b : w.bases)
        places.push_back({b.x, b.y, b.owner, b.port});
    NoRoadReasons reasons;
    const auto nodes = nodeSlots(w, places, landroads::pairsOnOneLand(places, mask), movHead, reasons);
    // Every link left without a road, and why, so that a reader can judge the roads: a list of
    // hundreds of lines, written to the file mkdata is given (--roads) and named in one line.
    const std::vector<std::string> noRoads = linksWithoutRoad(w, places, mask, nodes, reasons);
    if (ctx.roadsList().empty()) {
        std::printf("world: %zu links and pairs without a road (mkdata --roads FILE lists them, with why)\n",
                    noRoads.size());
    } else {
        std::string list;
        for (const std::string& line : noRoads)
            list += "world: no road " + line + "\n";
        if (!ctx.writeFile(ctx.roadsList(),
                           std::span(reinterpret_cast<const std::uint8_t*>(list.data()), list.size())))
            return false;
        std::printf("world: %zu links and pairs without a road, with why, listed in %s\n", noRoads.size(),
                    ctx.roadsList().c_str());
    }
    std::vector<std::string> besieged;
    if (!checkCountriesReachTheirBases(ctx, w, nodes, besieged)) return false;
    for (const std::string& base : besieged)
        ctx.note("besieged, every link to the enemy: " + base);

    bool ok = true;
    const Bytes commanders = commanderTable(w);
    for (const auto& s : w.scenarios) {
        Bytes file = scenarioRecord(s, w.bases.size());
        const Bytes countries = countryGroup(w, s.era);
        file.insert(file.end(), countries.begin(), countries.end());
        for (const auto& b : w.bases) {
            const Bytes record = baseRecord(b, s.era, nodes[static_cast<std::size_t>(b.no)]);
            file.insert(file.end(), record.begin(), record.end());
        }
        file.insert(file.end(), commanders.begin(), commanders.end());
        ok = ctx.writeGameFile(s.file, file) && ok;
    }
    return ok;
}

} // namespace

// The sea lanes take their slots first: it reads the route table (game/WORLD.mov).
QORV_CONTENT_MAKER(world, makeWorld, "routetable");
