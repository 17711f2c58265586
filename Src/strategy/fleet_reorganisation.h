// The computer countries' fleet reorganisation: squadrons gathered from their unassigned ships,
// transport squadrons from their stock, new fleets when the reserve matches the country's fleet
// pattern, and the gaps of fleets in port filled; and the formation every fleet is laid out in.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/win/types.h"

// A ship's place relative to its fleet, one signed byte each way.
struct FormationOffset {
    std::int8_t x;
    std::int8_t y;
};
inline constexpr int kFormationCount = 4;
inline constexpr int kFormationRows = 6;   // one per squadron place in the fleet
inline constexpr int kFormationPlaces = 6; // one per ship place in the squadron
using FormationRow = std::array<FormationOffset, kFormationPlaces>;
using Formation = std::array<FormationRow, kFormationRows>;
extern const std::array<Formation, kFormationCount> kFleetFormationTable;

// A formation's origin (the first offset of its row 0): the place of the fleet's very first ship,
// as the troop's fleet relation word (x low, y high).
WORD formationOrigin(int formation);
// The place of ship `place` of the squadron on `row`: the origin plus the offset, each byte
// wrapping on its own.
WORD formationPlaceOf(int formation, int row, int place);

// Lays out the fleet's squadrons and ships: one squadron takes formation 0; several are ordered by
// kind (a carrier squadron never leads: it takes the second place) and take formation 0 or 1 when
// carriers lead the sort, else 2 or 3. Transport squadrons take the rows from the rear.
void arrangeFDcorps(WORD country, WORD fleet);

// The whole reorganisation of a computer country's build-up day (below). Always 1.
int reorganizeCompFleets(WORD country);

// Fills the ship with air groups from the country's stock of fitting aircraft. 1 when at least
// one group went aboard.
[[nodiscard]] int embarkCompAircraft(WORD country, WORD ship);

// Calls one of the country's squadrons of the kind, staying in a sea-graph neighbour of the base
// and not busy there, to the base. 1 when one was called.
int callCpDtoBase(WORD country, WORD base, WORD kind);

// The country's commanders in service who are admirals and command none of its fleets, into out
// when given (room for 23). The count.
int listFreeAdmirals(WORD country, WORD* out);

// Ships the next squadron of the kind (1-5) takes, drawn by the kind's odds: 1 to 6.
BYTE drawSquadronSize(WORD kind);

// The squadron kind a ship of the unit kind forms: 1 carriers, 2 and 3 line squadrons, 4
// destroyers, 5 submarines, 6 transports; 0 for kinds that form none.
BYTE squadronKindOfShip(BYTE unitKind);
