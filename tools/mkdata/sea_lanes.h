// Sea lanes between neighbouring ports, found as shortest sea paths on the movement map and cut down
// to the few straight legs the base route table holds.
//
// The table ("<stem>.mov" beside the movement map "<stem>.MAP"): 225 bases x 6 slots of head bytes
// (0 no lane, else 1 + the base at the far end), then for every base and slot 9 lane points of a
// u32, x in the low half and y in the high half. Point 0 is the base itself; the last point is the
// far base with bit 15 of x set; 0xFFFFFFFF fills the rest. Bit 15 of a point's y marks a leg that
// runs west; a leg without it runs east, so a smaller x than the previous point's means the lane
// went east across the seam, and with it a larger x means it went west across.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "data/movement_map.h"
#include "land_mask.h"
#include "move_map.h"
#include "tables/port_tables.h"

namespace sealanes {

// The route table's shape, as the game reads it.
inline constexpr int kBases = kMovBases;
inline constexpr int kSlots = kMovSlots;
inline constexpr int kPoints = kMovPoints;
inline constexpr std::size_t kHeadBytes = kMovHeadSize;
inline constexpr std::size_t kTableBytes = kMovTableSize;

inline constexpr std::uint32_t kEndPoint = 0xFFFFFFFF;
inline constexpr std::uint16_t kAtBase = 0x8000; // on x: the point is the far base, the lane ends
inline constexpr std::uint16_t kWest = 0x8000;   // on y: the leg to this point runs west

using tables::OceanLane;
using tables::Port;

struct RouteTable {
    std::array<std::uint8_t, kHeadBytes> heads{};
    std::array<std::uint32_t, kBases * kSlots * kPoints> points;

    RouteTable() { points.fill(kEndPoint); }
    std::uint32_t& point(int base, int slot, int k) {
        return points[static_cast<std::size_t>((base * kSlots + slot) * kPoints + k)];
    }
    std::uint32_t point(int base, int slot, int k) const {
        return points[static_cast<std::size_t>((base * kSlots + slot) * kPoints + k)];
    }
    // The file, little-endian.
    std::vector<std::uint8_t> bytes() const;
};

// Whether a cell {x, y} (x wrapped into 0..799) may be crossed; a leg is checked with the game's
// own leg check (walkRouteLine).
using CellTest = std::function<bool(int x, int y)>;

// Lanes between the ports, at most 6 a port (its maxLanes, fewer where it gives lanes up to its
// roads), a lane both ways wherever both ends have a free slot:
// first the ocean lanes asked for, then each port to its nearest neighbours by sea, then to its
// nearest port of the same owner, then whatever joins ports still apart; every port that reaches
// another port by sea gets at least one lane. False, with the reason in error, when a port stands
// on a block closed to ships, reaches no other port, or an ocean lane does not fit.
bool buildRouteTable(const geography::LandMask& mask, const geography::MoveMap& map,
                     std::span<const Port> ports, std::span<const OceanLane> ocean, RouteTable& out,
                     std::string& error);

} // namespace sealanes
