// The list of the fleets and squadrons at the supply dialog's base, chosen in the unit selection
// dialog, and what its closing button does with them: put them out of port, load fuel, repair or
// refit them, or hand one back for organising.
//
// Chosen units come as a count and UnitKeys (country << 12 | number); a squadron's key has
// kSquadronKeyMark and kNoFormationKey stands for no existing formation. A count of 0 changes
// nothing; a count past the keys given is cut to them.
#pragma once

#include <span>

#include "platform/win/types.h"

// The answer of selectFleetForFuelLoad when no key is handed back.
inline constexpr WORD kNoChosenKey = 0xFFFF;

// The list at the supply dialog's base and what its closing button does; the key handed back, or
// kNoChosenKey.
WORD selectFleetForFuelLoad(HWND dialog);
// The chosen fleets and squadrons leave port at their base's map point.
void leaveFleetsFromPort(HWND dialog, int count, std::span<const WORD> keys);
// The menu of repair or refit for the chosen fleets and squadrons at the supply dialog's base.
void selectRepairOrRefit(HWND dialog, int count, std::span<const WORD> keys);

// The popups, dialogs and windows the list's buttons open or tell, replaceable so that a test can
// see which were called and give their answers. Null puts the game's back.
struct BaseFleetCalls {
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
void setBaseFleetCallsForTest(const BaseFleetCalls* calls);
