// The fleet list page of the strategic list window (dialog 204, "艦隊情報"): the shown country's
// fleets, then its squadrons that belong to no fleet, with their place and the fleet's admiral,
// ten rows at a time. A double click centres the strategic map on the unit; "状況" opens the
// composition list of the selected entry (command/composition_list.h).
#pragma once

#include <vector>

#include "command/list_page_drawing.h"
#include "platform/win/messages.h"

inline constexpr int kFleetListDialog = 204;
inline constexpr int kFleetStatusButton = 1042;
inline constexpr int kFleetListScrollBar = 1043;
inline constexpr int kFleetListRows = 10;

// A page entry: country << 12 | fleet, or country << 12 | 0x100 | squadron.
inline constexpr WORD kSquadronEntryBit = 0x100;
inline constexpr WORD fleetEntry(WORD country, WORD fleet) {
    return static_cast<WORD>(country << 12 | fleet);
}
inline constexpr WORD squadronEntry(WORD country, WORD squadron) {
    return static_cast<WORD>(country << 12 | kSquadronEntryBit | squadron);
}

INT_PTR openInfoUnitList(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The entries of the country's page. A country not allied to the player shows only what the
// player has scouted, unless the developer key is held.
std::vector<WORD> listFleetPageUnits(WORD country, bool developerKey);
// What the page paints: the header, then ten rows from entry `first`.
PageDrawing describeFleetList(const std::vector<WORD>& units, int first, int selection);

// The open page's entries and selection (-1 for none).
const std::vector<WORD>& getFleetListUnits();
int getFleetListSelection();
