// The settings of fleets, squadrons and divisions opened from the strategic map: the division
// dialog with its attack or withdraw button, the movement mode and speed type popups, the fuel
// averaging dialog, the information window of a fleet or squadron from the map, and the cruising
// range that the player's unit dialogs show and the daily movement limits a day's distance by.
//
// A dialog may be used for real (the unit is country 0's, or the developer key is held) or only
// shown. A dialog that cannot be made ends the game.
#pragma once

#include "platform/win/types.h"

inline constexpr int kOverrunDialogTemplate = 137;
inline constexpr int kOverrunButtonId = 1179;
inline constexpr int kFuelAverageTemplate = 228;
inline constexpr int kFuelAverageOkId = 1169;
inline constexpr int kFuelAverageCancelId = 1170;

// The division information dialog beside the division's overrun base: its button attacks where it
// stands in day step 3 ("攻撃", by day or night as the player picks, for the division or every
// unit of a multiple selection) and otherwise withdraws ("撤退": a pending move is given up only
// when the player acknowledges its action popup, then the withdrawal pick starts and the dialog
// ends with 1). The button is disabled for another country's division and under a storm. Closed
// otherwise it answers 0 and the multiple selection is forgotten.
int openOverrunDialog(HWND window, WORD country, WORD division);

// The movement mode (6 items) and speed type (4 items) popups of a fleet (fleet flag 1) or
// squadron; 1 when the player chose another value, which is stored.
int setFDmoveMode(HWND window, WORD country, WORD unit, int fleetFlag);
int setFDspeedType(HWND window, WORD country, WORD unit, int fleetFlag);

// Evens out the fuel of a fleet (fleet flag 1) or squadron and shows the range before and after:
// "決定" keeps it (0), "取消" or closing puts every fuel back as it was (1).
int openFuelAverageDialog(HWND window, WORD country, WORD unit, int fleetFlag);

// The information window of a fleet or squadron from the map: key is country << 12 | number,
// place 1 puts the window beside the unit.
void openFDinfoFromMap(HWND window, WORD key, LPARAM place);
void openCpDinfoFromMap(HWND window, WORD key, LPARAM place);
// The same unpacked; 1.
int openUnitInfoFromMap(HWND window, WORD country, WORD number, int fleetFlag, LPARAM place);

// What the information window from the map was last given: the weather at the unit, its total
// strength, the sum of its six kind counts, whether it may be used for real, and the window's
// place in the main window's client area (when placed beside the unit).
struct UnitInfoShown {
    BYTE weather;
    DWORD strength;
    DWORD ships;
    int editable;
    POINT place;
};
const UnitInfoShown& getUnitInfoShown();
// Where the information window from the map stands beside the unit's mark (placeBesideCell's
// offsets).
inline constexpr int kInfoPlaceLeft = 32;
inline constexpr int kInfoPlaceRight = -272;
inline constexpr int kInfoYOffsets[4] = {44, 12, -106, -138};

// The point beside a unit's mark at the cell, in the main window's client area: right of the mark
// in the left half of the view, else left of it (xLeft, xRight); by the quarter of the view's
// height, top to bottom, one of the four y offsets.
POINT placeBesideCell(POINT cell, int xLeft, int xRight, const int (&yOffsets)[4]);

// Cruising range in nautical miles at the unit's speed type: the smallest over its ships, fuel x
// 10 / consumption rounded up (consumption halved for units that burn little fuel, 0 counted as
// 1). kUnlimitedRange when every ship (or none) has unlimited fuel; a squadron's range is at most
// kSquadronRangeCap.
inline constexpr DWORD kUnlimitedRange = 0xFFFFFFFF;
inline constexpr DWORD kSquadronRangeCap = 65000;
DWORD compFDrange(WORD country, WORD fleet);
DWORD compCpDrange(WORD country, WORD corps);

// The consumption table's selector for a speed type: 2 (slow) 0x2000, 0 (full) 0x8000, any other
// 0x4000.
WORD fuelSelector(BYTE speedType);

// The fleet information window lies above the map's settings (command/fleet_info_window.h): the
// opener that selects the fleet (fleetFlag 1) or squadron in the list window and runs the
// information window at its last page is handed over as the program starts.
void setFleetInfoOpener(void (*open)(HWND window, WORD country, WORD number, int fleetFlag));
