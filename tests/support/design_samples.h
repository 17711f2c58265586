// Designs laid out on the working design of a real hull, as the player's pointer would put their
// parts: a sample of a few parts for the pictures of the two views, and a full design for timing
// the rebuild. Free of the test framework, so that the benchmarks share it.
#pragma once

#include <array>
#include <span>

#include "shipyard/working_design.h"

namespace qorv::test {

// The mask tests a placement must pass: the box inside the grid and standing on cells of the
// hull's masks that admit the row's classes, as a part on the deck, hung from it, or in the hull.
bool standsOnHullMasks(const DesignHull& hull, const PartListRow& row, const PlacedPart& part);

// Every anchor column from midships outward, alternately towards the bow and the stern.
const std::array<int, kGridLength>& midshipsOutward();

// The candidate of list row `row` of the working design at the first anchor column of `columns`
// where, pointed at in some row of either view, it stands on the hull's masks; an empty entry
// when it stands at none of them.
PlacedPart standingCandidate(WORD row, std::span<const int> columns);

// Places up to `most` parts from entry 0 on, one row of each part kind in list order, from the
// stern towards the bow, each standing on the masks and clear of the pictures of the ones before
// it (so that no part is drawn over another). The number placed.
int placeSampleDesign(int most);

// Fills entries 0 to count - 1 with the hull's rows in turn, each where it first stands from
// midships: as many parts as a full design, though they may share cells (the layout does not
// judge placements).
void placeFullDesign(int count);

} // namespace qorv::test
