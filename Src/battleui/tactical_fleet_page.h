// The fleets page of the tactical list window (dialog 209): one row for each fleet of the battle and
// each squadron in no fleet, with its ships by class (undamaged and damaged) and the aircraft and
// divisions they carry. A click opens the squadron member list on the row; a double click scrolls
// the battle map to the row's flagship.
#pragma once

#include <array>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "platform/win/dialog.h"

inline constexpr int kTacFleetScrollBar = 1066;
inline constexpr int kTacFleetClasses = 6;
inline constexpr int kTacFleetRows = 5;
inline constexpr int kTacFleetRowHeight = 36;
// The title strip above the rows.
inline constexpr int kTacFleetHeader = 36;

// A row code: country << 12 | fleet, or country << 12 | kTacSquadronRow | squadron.
inline constexpr WORD kTacSquadronRow = 0x100;

// Ships of a fleet or squadron: by class, undamaged ones counted in the low byte and damaged ones
// in the high byte; the aircraft and divisions its ships carry.
struct TacShipCounts {
    std::array<WORD, kTacFleetClasses> classes{};
    WORD aircraft = 0;
    BYTE divisions = 0;
};

struct TacFleetTables {
    std::array<std::array<TacShipCounts, kFleetsPerCountry>, kMajorPowerCount> fleets{};
    std::array<std::array<TacShipCounts, kSquadronsPerPower>, kMajorPowerCount> squadrons{};
    std::vector<WORD> rows;
};

// The class column of a ship's unit kind: 4 for a submarine, the troop class of a surface kind, -1
// for any other kind.
int tacShipClassSlot(BYTE kind);

// Counts the entered troops of the battle that pass the filter into the tables and lists the rows,
// country by country, fleets before squadrons. Only what the page can show is counted: countries
// 0-4, their fleets 0-15 and squadrons 0-95.
void buildTacFleetTables(WORD filter, TacFleetTables& out);

INT_PTR tacFleetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The page's tables as last built, its scroll position, and the member list's selection (a row
// code without its country; kNoTacFleetSelection for none).
inline constexpr WORD kNoTacFleetSelection = 0xFFFF;
const TacFleetTables& getTacFleetTables();
int getTacFleetScrollPos();
WORD getTacFleetSelection();
// The squadron member list the page opened, or null.
HWND getTacFleetMemberList();
void setTacFleetMemberList(HWND list);
// Opens the member list on a selection (or refreshes the open one); the list.
HWND showTacFleetMembers(HWND page, WORD selection);
