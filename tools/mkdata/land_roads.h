// Where roads may run between bases, shared by the makers of the node slots (world) and of the sea
// lanes (routetable, which keeps a port's slot for a road the lanes would otherwise crowd out).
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
// 1.15 times the road (kNearLeapHundredths). Of several bases between, the pair leaps past the one
// whose legs come to least. A base on a cell next to either end (one of its eight neighbours,
// wrapping east-west) stands at that end, not between the two, whatever its legs come to, for a near
// pair or a far one. The world maker gives a leap no road; the base between joins both its ends
// instead, so each land stays one road network through the bases between: a leap's two legs, roads
// or leaps in turn with legs of their own, take their slots before any other pair, both legs of a
// leap or neither, shortest leap first. A pair whose base between has too few slots left for both
// legs leaps only if its legs are joined by its own turn among the other pairs; else it is no leap.
#pragma once

#include <array>
#include <cstddef>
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
// many hundredths of the road (far roads: 150).
inline constexpr int kNearLeapHundredths = 115;

// The way's lengths are counted in fifths of a cell: a step to a side neighbour is 5, a diagonal
// step 7.
inline constexpr int kWayStep = 5;
inline constexpr int kNoWay = 0x7FFFFFFF;

// What the rule needs of a base: its cell and its owner (any number; only equality counts).
struct Place {
    int x = 0, y = 0;
    int owner = 0;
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

// Two bases on one land mass, near enough for a road: index a below index b.
struct Pair {
    int order = 0;        // countedSquare
    int squaredCells = 0; // the squared straight length, in cells
    std::size_t a = 0, b = 0;
    bool straightOverLand = false;
    int way = kNoWay; // the way over land in fifths of a cell, searched only where the line crosses sea
    // The base standing between the ends of a leap (of those between, the one with the shortest way
    // through it); kNoBase for a pair that is no leap.
    std::size_t leapsOver = kNoBase;
    // A leap's two legs, the pairs that join the base between to its ends, a and b: indices into
    // the pairs; kNoPair for a pair that is no leap.
    std::array<std::size_t, 2> legs = {kNoPair, kNoPair};
    // Whether a road may join the two.
    bool road() const;
    // Whether the pair lies within a road's reach (by order), not only the joining roads'.
    bool withinReach() const;
    // Whether a road may join the two within a road's reach (not only to join parts of a land).
    bool shortRoad() const;
    // Whether the pair's ends are near neighbours.
    bool near() const;
    // Whether the pair takes slots for a road in the world maker's slot order (inSlotOrder): a road
    // within a road's reach that leaps over no base. (A leap whose base between cannot join its ends
    // takes them too, in its turn among the others.)
    bool takesSlots() const;
    // The longest way over land that allows a road, in cells.
    double wayBound() const;
};

// Every pair of bases on one land mass within the joining roads' reach, shortest (by order) first,
// then by base numbers, with the leaps and their legs marked.
std::vector<Pair> pairsOnOneLand(std::span<const Place> places, const geography::LandMask& mask);

// The leaps in the order the world maker gives their legs slots: shortest first, so that a leg that
// leaps comes before every leap it is a leg of. Pointers into the pairs.
std::vector<const Pair*> leapsInOrder(const std::vector<Pair>& pairs);
// The pairs within a road's reach, near neighbours first, then the far ones, each nearest first (by
// order): the order the world maker offers the slots left after the leaps' legs. Pointers into the
// pairs.
std::vector<const Pair*> inNearFarOrder(const std::vector<Pair>& pairs);
// The pairs in the order the world maker offers them slots: the legs of each leap in leapsInOrder
// that leap over no base (the world maker gives a leap's legs their roads only when the base between
// can take both), then inNearFarOrder. Pointers into the pairs.
std::vector<const Pair*> inSlotOrder(const std::vector<Pair>& pairs);

// The east-west distance between two columns, the shorter way round.
int wrapDx(int a, int b);

} // namespace landroads
