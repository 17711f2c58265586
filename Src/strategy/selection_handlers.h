// The handlers of the strategic windows' selection lists: the units chosen in an air squadron list
// or in the unit selection dialog over the fleets and squadrons at a base become a target pick, an
// order or the next dialog; and the count of the aircraft a fleet or squadron carries.
//
// Chosen units come as a count and UnitKeys (country << 12 | number); in the lists of the fleets
// and squadrons at a base a squadron's key has kSquadronKeyBit and kNoFormationKey stands for no
// existing formation. A count of 0 changes nothing; a count past the keys given is cut to them.
#pragma once

#include <span>

#include "platform/win/types.h"

// The answer of selectFleetForFuelLoad when no key is handed back.
inline constexpr WORD kNoChosenKey = 0xFFFF;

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

// The fleets and squadrons at the supply dialog's base, chosen in the unit selection dialog, and
// what its closing button does with them: put them out of port, load fuel, repair or refit them, or
// hand one back for organising. The key handed back, or kNoChosenKey.
WORD selectFleetForFuelLoad(HWND dialog);
// The chosen fleets and squadrons leave port at their base's map point.
void leaveFleetsFromPort(HWND dialog, int count, std::span<const WORD> keys);
// The menu of repair or refit for the chosen fleets and squadrons at the supply dialog's base.
void selectRepairOrRefit(HWND dialog, int count, std::span<const WORD> keys);

// The aircraft carried by the ships of the fleet (fleetFlag 1) or squadron: the sum of their
// strengths. Their keys go to keys while there is room (keysWritten, when given, gets how many).
DWORD countFDaircraft(WORD country, WORD unit, int fleetFlag, std::span<WORD> keys = {},
                      int* keysWritten = nullptr);

// The popups, dialogs and windows the handlers open or tell, replaceable so that a test can see
// which were called and give their answers. Null puts the game's back.
struct SelectionCalls {
    void (*notice)(HWND window, const char* text);
    int (*yesNo)(HWND window, const char* question); // 1 yes
    int (*selectFleetsAtBase)(HWND window, const char* title, int x, int y, WORD base, WORD* keys,
                              int* button);
    int (*repairOrRefit)(HWND window, int x, int y); // 0 repair, 1 refit, -1 closed
    void (*loadFuel)(HWND window, WORD key, WORD base);
    void (*repairFleet)(HWND window, WORD country, WORD fleet, WORD base, int mode);
    void (*repairSquadron)(HWND window, WORD country, WORD corps, WORD base, int mode);
    int (*organize)(HWND window, WORD country, WORD fleets, WORD base);
    void (*refreshSupply)(HWND dialog, int flag);
    void (*notifyListBase)(WORD country, WORD base);
    void (*notifyListFleet)(WORD country, WORD first, WORD count);
    void (*resetMapView)();
};
void setSelectionCallsForTest(const SelectionCalls* calls);
