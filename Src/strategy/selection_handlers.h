// The handlers of the strategic windows' air squadron lists: the units chosen become a target pick or
// an order; and the count of the aircraft a fleet or squadron carries. (The list of the fleets and
// squadrons at a base is the supply dialog's: shipyard/base_fleet_choice.h.)
//
// Chosen units come as a count and UnitKeys (country << 12 | number). A count of 0 changes nothing; a
// count past the keys given is cut to them.
#pragma once

#include <span>

#include "platform/win/types.h"

// Scouting: the directions the listed units (listed: their keys) already scout are marked, the
// first chosen unit is selected as an air unit, the scouting pick starts and the dialog ends with 0.
// Several chosen are all given the order when the direction is clicked.
void applyAirScoutSelection(HWND dialog, int count, std::span<const WORD> keys, int listedCount,
                            std::span<const WORD> listed);
// Direct air cover for every chosen unit, after one question whether the cover goes on.
void confirmDirectCover(HWND dialog, int count, std::span<const WORD> keys);
// A move or an attack: one chosen unit is selected; of several, the idle ones are listed and the
// one with the least fuel is selected. The air pick starts and the dialog ends with 0.
void applyAirCorpsSelection(HWND dialog, int count, std::span<const WORD> keys);

// The aircraft carried by the ships of the fleet (fleetFlag 1) or squadron: the sum of their
// strengths. Their keys go to keys while there is room (keysWritten, when given, gets how many).
DWORD countFDaircraft(WORD country, WORD unit, int fleetFlag, std::span<WORD> keys = {},
                      int* keysWritten = nullptr);

// The question and the map view the handlers use, replaceable so that a test can see which were called
// and give their answers. Null puts the game's back.
struct SelectionCalls {
    int (*yesNo)(HWND window, const char* question); // 1 yes
    void (*resetMapView)();
};
void setSelectionCallsForTest(const SelectionCalls* calls);
