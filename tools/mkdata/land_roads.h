// Where roads may run between bases and the order in which they take the bases' slots, shared by the
// makers of the node slots (world) and of the sea lanes (routetable, which gives a port's lanes up to
// the roads that order asks its slots of).
//
// Two bases may be joined by a road when they stand on one land mass (cells wholly land, joined side
// to side, so that a strait a cell wide parts two masses), near enough, and a player sees land
// between them: either the straight line between them crosses no cell of open sea, or a way over
// wholly-land cells joins them, from land within two cells of one base to land within two cells of
// the other, by steps to the eight neighbours (a diagonal step only between two land cells, so
// that no way slips across a strait at a corner), at most half as long again as the straight line
// and four cells more for the steps onto land at its ends. A way round a gulf or an inland sea is
// longer than that, so two bases across one get no road: Korea and China are one mass, but no road
// crosses the Yellow Sea.
//
// A base stands on the mass of its own cell when that is wholly land. A base on the coast, whose
// cell is only partly land, stands on the largest mass with a cell within two cells of it: a speck
// off the coast is often nearer to a port than the land the port belongs to.
//
// Roads join neighbours: a pair leaps when a base stands between its ends, one that a road within a
// road's reach may join to each end (its two legs), each leg shorter than the pair and the two
// together at most half as long again as the pair, as a way over land may be. Between near neighbours
// (within kNearCells) the base must stand nearly on the road's line: the two legs together at most
// 1.15 times the road (kNearLeapHundredths), the same figure that says a base stands on the line of a
// far road. A base on a cell next to either end (one of its eight neighbours, wrapping east-west)
// stands at that end, not between the two, whatever its legs come to, for a near pair or a far one.
//
// The one order of the slots is planRoads's, which the world maker and the route table's maker both
// read. A leap gets no road; a base between joins both its ends instead, so each land stays one road
// network through the bases between. First, shortest first, the leaps and the near neighbours a few
// cells apart with no base between (kFewCells): a leap's two legs, roads or leaps in turn with legs of
// their own, both of them or neither, through each base between in turn, the one whose legs come to
// least first, till one can take them; a pair a few cells apart its own road, so that no longer link
// takes its slot. A leap whose bases between cannot take both legs then is held if its legs are
// joined by its own turn among the other pairs: the near neighbours, then the far ones, each nearest
// first. Where they are not and a base between stands on its line, a longer link of that base gives
// way before the road is kept: a far road, or, where only the route table's sea lanes fill its slots,
// one of those in the route table's next round, the port keeping a slot for its roads. Only where
// none can is the road kept, slots allowing. A port whose lanes fill the slots that the first road
// the order gives it asks for gives a lane up to it the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "land_mask.h"

namespace landroads {

// Longest road, in cells (about 1,100 nautical miles at 35 degrees north), and the longest that may
// join two parts of a land mass the short roads left apart. A road across a border counts as twice
// its length.
inline constexpr int kMaxRoadCells = 50;
inline constexpr int kMaxJoiningRoadCells = 80;
// How far a base reaches for land to stand on and to set out on its way over land, in cells.
inline constexpr int kWayReachCells = 2;
// Bases within this many cells of each other are near neighbours: a road between them leaps only
// past a base nearly on its line.
inline constexpr int kNearCells = 20;
// A road between near neighbours leaps past a base whose two legs together come to at most this
// many hundredths of the road (far roads: 150); a base whose legs come to no more stands on the line
// of a road, near or far.
inline constexpr int kNearLeapHundredths = 115;
// Near neighbours at most this many cells apart with no base between take their road before any
// longer link takes their slots.
inline constexpr int kFewCells = 5;

// The way's lengths are counted in fifths of a cell: a step to a side neighbour is 5, a diagonal
// step 7.
inline constexpr int kWayStep = 5;
inline constexpr int kNoWay = 0x7FFFFFFF;

// What the rule needs of a base: its cell, its owner (any number; only equality counts) and whether
// ships berth there (two ports the sea parts get a link without a road).
struct Place {
    int x = 0, y = 0;
    int owner = 0;
    bool port = false;
};

// The squared straight length between two places, in cells, and the square of the length a road
// between them counts: across a border twice the length, so that a base's slots go to its own
// country's roads first.
int squaredCells(const Place& a, const Place& b);
int countedSquare(const Place& a, const Place& b);

// The land mass a base stands on: its number, how many cells it has and its first cell row by row
// from the north (where a reader finds it on the map). Number -1 and no cells for a base with no
// wholly-land cell within two cells.
struct Body {
    int number = -1;
    int cells = 0;
    int x = 0, y = 0;
};

// The mass each place stands on.
std::vector<Body> bodiesOf(std::span<const Place> places, const geography::LandMask& mask);

inline constexpr std::size_t kNoBase = static_cast<std::size_t>(-1);
inline constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

// A base between the ends of a pair: the pairs joining it to the two ends (its legs, indices into
// the pairs), how long they come to and whether it stands on the pair's line.
struct Between {
    std::size_t base = kNoBase;
    std::array<std::size_t, 2> legs = {kNoPair, kNoPair}; // to a, to b
    double through = 0;                                   // the two legs together, in cells
    bool onLine = false;                                  // at most kNearLeapHundredths of the pair
};

// Two bases on one land mass, near enough for a road: index a below index b.
struct Pair {
    int order = 0;        // countedSquare
    int squaredCells = 0; // the squared straight length, in cells
    std::size_t a = 0, b = 0;
    bool straightOverLand = false;
    int way = kNoWay; // the way over land in fifths of a cell, searched only where the line crosses sea
    // The bases standing between the ends of a leap, the one whose legs come to least first; none for
    // a pair that is no leap.
    std::vector<Between> between;
    // Whether a road may join the two.
    bool road() const;
    // Whether the pair lies within a road's reach (by order), not only the joining roads'.
    bool withinReach() const;
    // Whether a road may join the two within a road's reach (not only to join parts of a land).
    bool shortRoad() const;
    // Whether the pair's ends are near neighbours.
    bool near() const;
    // Whether a base stands between the pair's ends: whether it leaps where that base joins both.
    bool leaps() const { return !between.empty(); }
    // Whether a base between stands on the road's line: its legs at most kNearLeapHundredths.
    bool passesOnLine() const;
    // Whether the two are near neighbours a few cells apart (kFewCells) with no base between, whose
    // road takes its slots before any longer link.
    bool fewCellsApart() const;
    // The longest way over land that allows a road, in cells.
    double wayBound() const;
};

// Every pair of bases on one land mass within the joining roads' reach, shortest (by order) first,
// then by base numbers, with the leaps and their legs marked.
std::vector<Pair> pairsOnOneLand(std::span<const Place> places, const geography::LandMask& mask);

inline constexpr int kSlots = 6;

// A base's six route-node slots: the other base + 1 (0 for none), and the slots that hold a road
// and a sea lane of the route table.
struct Node {
    std::array<std::uint8_t, kSlots> slot{};
    std::uint8_t roads = 0;
    std::uint8_t lanes = 0;
};

// What the slot order made of a pair, for the list of pairs without a road.
enum class Outcome : std::uint8_t {
    Unplaced,   // no road asked: past a road's reach and joined by other roads, or never reached
    Road,       // a road
    Leap,       // no road: base between joins both ends
    SlotsTaken, // no road: base's six slots are taken
    Parted,     // no road: the way over land is too long (two ports get a link without a road)
    GaveWay,    // no road: its slot at base went to the legs of a road that passes it
};
struct PairPlan {
    Outcome outcome = Outcome::Unplaced;
    std::size_t base = kNoBase; // the base between, the full one, or the one that gave its slot
    bool listed = false;        // listed whether linked or not
};

// The node slots of the bases and what became of each pair.
struct RoadPlan {
    std::vector<Node> nodes;
    std::vector<PairPlan> pairs; // by index into the pairs
    // The ports whose sea lanes leave no slot for the road the order gives them first, or for a leg
    // or a road a few cells long that a lane's slot alone could take: a lane of each gives way in the
    // route table's next round. Base numbers, ascending.
    std::vector<std::size_t> lanesGivingWay;
};

// The node slots: the route table's sea lanes in the slots its head gives (heads: six bytes a base,
// the other base + 1; empty for none), then the roads in the free slots in the one slot order (the
// head comment), then, up to the joining roads' reach, a road wherever it joins two parts of a land
// mass that those left apart. Two ports that the sea parts, where the road would have had its
// slots, get a link without a road (or keep their sea lane).
RoadPlan planRoads(std::span<const Place> places, const std::vector<Pair>& pairs,
                   std::span<const std::uint8_t> heads);

// The east-west distance between two columns, the shorter way round.
int wrapDx(int a, int b);

} // namespace landroads
