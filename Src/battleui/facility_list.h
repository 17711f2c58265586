// The buildings of a battle's base: the information window of one building (template 164,
// "建物情報": the base, the building's name and durability, and 航空隊 to send off the aircraft
// units waiting there when the base is friendly), and the facility list of the command bar's 施設
// (every standing building with its durability and the aircraft waiting at it; a row scrolls the
// map to its building).
#pragma once

#include <string>
#include <vector>

#include "data/base_table.h"
#include "platform/win/types.h"

inline constexpr int kBuildingInfoDialog = 164;
inline constexpr WORD kBuildingSortieButton = 1248; // 航空隊
inline constexpr int kBuildingInfoWidth = 160;
inline constexpr int kBuildingInfoHeight = 92;
// The list's box on the main window's client area: 288 wide, 48 plus 16 a building high.
inline constexpr int kFacilityListX = 176;
inline constexpr int kFacilityListY = 32;
inline constexpr int kFacilityListWidth = 288;
inline constexpr int kFacilityListFrame = 48;

// The information of the battle base's building, at (x, y) of the main window's client area (kept
// within 480 × 288). A dialog that cannot be made ends the game.
void showBuildingInfo(HWND parent, int x, int y, WORD building);
POINT placeBuildingInfo(int x, int y);
// 1 when the base is friendly to the player: his own, an ally's, or any with the developer key.
int buildingBaseFriendly(WORD base);
// 1 when 航空隊 is offered: a friendly base's building of a kind that holds aircraft (1 or 2).
int buildingSortieOffered(WORD base, WORD building);
// The durability as the windows show it, "%4u/%4u", or "%5u/%5u" from 10000 on; wide tells which.
std::string buildingDurability(WORD base, WORD building, bool* wide);

// The list of the base's standing buildings; 1.
int showFacilityList(HWND parent, WORD base);
// One row of the list: the building and, for the kinds that hold aircraft, the count shown (that
// of the last standing building of its kind), else -1.
struct FacilityRow {
    WORD building;
    int aircraft;
};
std::vector<FacilityRow> facilityRows(WORD base);
// The aircraft waiting at the building (the sum of their strengths).
int aircraftWaitingAt(WORD building);

// The open building window (null when none) and the open list, for tests and the scripts' players.
HWND getBuildingInfoDialog();
HWND getFacilityListWindow();
