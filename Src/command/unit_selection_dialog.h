// The unit selection dialog (template 227, "部隊選択"): a scrolling list of eight rows of unit keys
// to tick, closed by one of its order buttons; and its front ends, each of which builds a list,
// sets the dialog's settings, runs it and answers what was chosen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

inline constexpr int kUnitSelectTemplate = 227;

// The dialog's buttons and controls.
inline constexpr int kUnitSelectDecide = 1164;
inline constexpr int kUnitSelectCancel = 1165;
inline constexpr int kUnitSelectScrollBar = 1166;
inline constexpr int kUnitSelectRowButton = 1167; // the first of eight, one a row
inline constexpr int kUnitSelectRowButtons = 8;
inline constexpr int kUnitSelectAll = 1175;
inline constexpr int kUnitSelectMove = 1176;
inline constexpr int kUnitSelectCover = 1177;
inline constexpr int kUnitSelectScout = 1178;
inline constexpr int kUnitSelectOrganize = 1179;
inline constexpr int kUnitSelectLeavePort = 1180;
inline constexpr int kUnitSelectSupply = 1181;
inline constexpr int kUnitSelectRepairMenu = 1184;
inline constexpr int kUnitSelectRepair = 1185;
inline constexpr int kUnitSelectRefit = 1186;
inline constexpr int kUnitSelectGather = 1187;

// The row buttons' faces: raised at x 0 and pressed at x 16, 16 × 16 each.
inline constexpr int kRowButtonsBitmap = 215;

// The list's rows: eight shown, 18 pixels high.
inline constexpr int kUnitSelectRows = 8;
inline constexpr int kUnitSelectRowHeight = 18;
// Room for the entries of one list (every troop record of every country).
inline constexpr int kUnitSelectListCapacity = 5790;

// The fleets and squadrons at a base with the pseudo entry kNoFormationKey in front of them.
inline constexpr int kFleetsAtBaseListed = 560;
inline constexpr int kFleetsAtBaseCapacity = kFleetsAtBaseListed + 1;
// The list's pseudo entry that stands for no existing formation ("新規艦隊").
inline constexpr WORD kNoFormationKey = 88;

// The layouts of the list.
inline constexpr BYTE kUnitSelAirLayout = 0;
inline constexpr BYTE kUnitSelFleetLayout = 1;
inline constexpr BYTE kUnitSelDivisionLayout = 2;

// What the front end sets before a run and the dialog reads.
struct UnitSelectSettings {
    BYTE layout = 0;         // kUnitSel…Layout
    BYTE cellMode = 0;       // 1: tactical air units not entered yet ("出撃", no row buttons)
    BYTE sortieMode = 0;     // 1: tactical take-off list (with the division layout: view only)
    BYTE carrierMode = 0;    // 1: a unit whose carrier's deck is damaged cannot be ticked
    BYTE fleetOrderMode = 0; // 1: the strategic order buttons are offered
    BYTE grouped = 0;        // 1: the rows are unit types (air lists only)
    WORD groupCount = 0;     // groups the air list would form; 0 disables "集合"
    WORD groupSourceCount = 0;
    WORD groupCountry = 0;
    std::string title; // cp932
    const WORD* list = nullptr;
    int count = 0;
    WORD* result = nullptr;
    int command = 0; // the button that ended the run, 0 when closed
};
// The settings of the next or current run.
UnitSelectSettings& unitSelectSettings();
// Puts the modes a front end set back to 0 (cellMode, sortieMode, carrierMode, grouped, groupCount).
void resetUnitSelectModes();

// Runs the dialog over the list at (x, y) of the screen (kept whole on the desktop): the number of
// entries written to result (the ticked entries in list order), the closing button in command (0
// when closed). 編成 with two or more ticked is refused with a notice and the dialog opens again. A
// dialog that cannot be made ends the game.
int runUnitSelectDialog(HWND owner, int x, int y, const WORD* list, int count, WORD* result, int* command);
int runUnitSelectDialog(HWND owner, int x, int y, const WORD* list, int count, WORD* result);

// The list's order: by country, then by unit kind (mode 0) or the gun-head label, descending (mode
// 1); other modes keep it.
void sortUnitSelList(WORD* list, int count, int mode);

// The grouped view: over the country 0 entries of the list, the unit types with aircraft, in type
// order, into out (room for kUnitTypeCount). Idle units count (under the take-off list, units
// attacking); the last unit read of a type gives the group's slot in use. 0 unless the settings ask
// for the grouped air layout.
int groupUnitSelByType(const WORD* list, int count, WORD* out);
// A group's aircraft, units and option slot in use by its unit type (0 for a type beyond the table).
WORD getUnitSelGroupTotal(WORD type);
WORD getUnitSelGroupUnits(WORD type);
BYTE getUnitSelGroupSlot(WORD type);

// The hit test of the open dialog: the row under (x, y) of its client area (scroll position
// included) or -1; with toggle the row is ticked or refused as a click does (-1 after a notice).
int clickUnitSelRow(HWND dialog, int x, int y, bool toggle);
// Whether row i of the open dialog is ticked.
bool isUnitSelRowTicked(int row);

// ---- the front ends ----

// The divisions at the base (of its owner and allies), in the division layout: the number chosen.
// Nothing opens for an empty list.
int selectDivisionsAtBase(HWND owner, const char* title, int x, int y, WORD base, WORD* result);
// The fleet information window's division pick at the base, which becomes the dialog's base.
void pickDivisionsAtBase(HWND owner, WORD base);
// The divisions to move from the dialog's base, chosen over the fleet information window (the
// owner): the first picked is selected (several also go to the unit reference list) and the
// division target pick starts, and the owner dialog ends with 0. 1 when divisions were picked.
int pickDivisionsToMove(HWND owner);

// The fleets (country << 12 | number) and squadrons (| kSquadronKeyMark) at the base, with the pseudo
// entry kNoFormationKey first at the home port while the fleet orders are on, in the dialog at
// (x, y) under the title; the chosen keys go to keys (kFleetsAtBaseCapacity of them) and the
// closing button to button. The number chosen.
int selectFleetsAtBase(HWND window, const char* title, int x, int y, WORD base, WORD* keys, int* button);

// One fleet or squadron of the list, picked with "編成" ("戦隊艦隊選択"): its index in the list, or
// -1 for no choice.
int pickOneFleetOrSquadron(HWND owner, int x, int y, const WORD* list, int count);

// The air units at a place (batch 0: of the country at the fleet, squadron or base named by place
// and list flag) or every air unit at the base of its owner and allies (batch 1), flat or grouped by
// type, handed to the scouting, direct cover or move order chosen. 1 when the order came from the
// flat list.
int selectAirCorps(HWND owner, int batch, WORD base, int listFlag, WORD country, WORD place);

// Tactical: the player's air units not entered yet; the number chosen.
int selectTacUnitsAtCell(HWND owner, int x, int y, WORD* result);
// Tactical: the air units aboard the carrier troop (2040: waiting at the battle's base) that may take
// off; the number chosen.
int selectAirSortieUnits(HWND owner, int x, int y, WORD country, WORD carrier, WORD* result);
// Tactical: the divisions aboard the carrier troop, to look at.
int selectCarriedDivisions(HWND owner, int x, int y, WORD country, WORD carrier, WORD* result);

// The base whose supply dialog (shipyard/base_supply_dialog.h) was opened last: the fleets and
// squadrons there are the ones the lists at a base act on. 225 before any.
WORD getSupplyDialogBase();
void setSupplyDialogBase(WORD base);
