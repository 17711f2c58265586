// Which troop or building a click on the tactical map means: the candidates within a small square
// around the point (visible troops that have entered and are not carried, and the building of the
// battle's base on the cell), a single one taken at once, several offered in a list; and the
// windows the order entry opens from a click (the troop's order dialog, the building information,
// the special weapon's launch).
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "shell/popup_menus.h"

// One candidate: country 0-9, or 10 for a building of the battle's base.
struct TacPointEntry {
    BYTE country;
    WORD index;    // troop number or building index
    BYTE ownGroup; // 1 for an own aircraft unit or division
    BYTE ownMark;
    BYTE selected; // 1 while its row is marked
};

inline constexpr WORD kTacPointListCapacity = 5798;
inline constexpr WORD kTacPointCodes = 6;

// The list at a point: 240 wide, 132 high with its buttons and 112 in a pick (no buttons); six
// rows of 16 pixels from (8, 8); the buttons along its foot.
inline constexpr int kTacPointListWidth = 240;
inline constexpr int kTacPointListHeight = 132;
inline constexpr int kTacPointPickHeight = 112;
inline constexpr int kTacPointRows = 6;
inline constexpr WORD kTacPointDecide = 5791;    // 決定 (120, 110)-(151, 125)
inline constexpr WORD kTacPointCancel = 5792;    // 取消 (160, 110)-(191, 125)
inline constexpr WORD kTacPointMerge = 5793;     // 合流 (24, 110)-(55, 125), with two own aircraft units
inline constexpr WORD kTacPointSelectAll = 5794; // 全選択 (64, 110)-(111, 125)

// Set when the list's 決定 was pressed with Ctrl on an own aircraft unit or division: the click
// then opens no order dialog.
extern DWORD gTacCtrlConfirm;
// Set when the list merged aircraft units.
extern DWORD gTacMergeDone;

// The battle's small lists: rows of 16 pixels from (8, 8) of the box at (x, y) of the main
// window's client area, one spot a row, no scroll bar.
void setBattleListRows(LineMenuDesc& menu, int x, int y, int width, int height, int visibleRows,
                       int totalRows, const HotSpot* row);

// The candidates around the map point {x, y} (map units) into the list; the count. twoOwnAir (may
// be null) becomes 1 when two own aircraft units are among them.
int collectTacUnitsNear(const WORD* point, DWORD* twoOwnAir);
// The candidate list's entry n (after collectTacUnitsNear); n past the count gives an empty entry.
TacPointEntry getTacPointEntry(int n);
// The map position (map units) under a point of the main window's client area in the tactical view:
// the origin cell × 8 plus the offset from the view's top-left over 4 (scale 0) or 2 (scale 1),
// rounded toward zero; it may lie off the map.
void tacClientToMap(int x, int y, int* mx, int* my);
// The candidates at a point of the main window's client area: the first six as codes (a building
// 0x80000000 | index + 1, a troop 0x40000000 | country << 12 | troop + 1) and the full count.
int listTacUnitsAtScreenPoint(int x, int y, DWORD* codes);
// The troop or building meant at the map point, clicked at (x, y) of the parent: the row chosen (0
// for a single candidate) with country and index written, or −1 when nothing was chosen.
int selectTacUnitsAtPoint(HWND parent, int x, int y, const WORD* point, WORD* country, WORD* troop);
// The list of the candidates collected last, at (x, y) of the main window's client area: the row
// chosen or −1. In a pick (view mode 1) a row is taken at once; otherwise rows build the
// multi-selection (units already in it start marked), 全選択 selects the own divisions or aircraft
// units, 合流 merges the own aircraft units, 決定 takes the last marked row and 取消 or a close
// clears the selection.
int runTacPointList(HWND parent, int x, int y, int count, WORD* country, WORD* troop);

// Special weapons of a submarine, told apart by the armament type of a slot (0-6 of its type).
inline constexpr BYTE kArmamentLure = 18;          // 海遊: confuses an enemy submarine
inline constexpr BYTE kArmamentDecoyTorpedo = 19;  // 囮魚雷: the enemy squadrons turn to the point
inline constexpr BYTE kArmamentSeabedTorpedo = 20; // 海底魚雷: a submarine mark at the point
inline constexpr WORD kSpecialWeaponSlots = 7;
inline constexpr int kSpecialWeaponMenuWidth = 208;
inline constexpr int kSpecialWeaponMenuHeight = 96;
inline constexpr WORD kNoLaunchCountry = 255;
inline constexpr WORD kNoLaunchTarget = 0xFFFF;
inline constexpr WORD kNoLaunchPoint = 0xF0C0;

// The troop's special weapon slots into slots (when given); the count.
int listSpecialWeaponSlots(WORD country, WORD troop, WORD* slots);
// The menu of the troop's special weapons at (x, y): 1 when the one chosen (with rounds left)
// became the launch waiting for its target, else 0.
int selectSpecialWeapon(HWND parent, int x, int y, WORD country, WORD troop);
// A click while a special weapon's launch waits for its target: the range (d < 8r, or d = 8r on a
// shared row or column), the sea, the line of fire and the target checked, each refusal with its
// notice and the launch kept; the question, the shot and the effect, and the launch cleared.
void launchSpecialWeapon(HWND parent, int x, int y);
// The effects, each using one round of the slot: the target submarine's morale falls by 50-80 (to
// 1 at least) on a hit; every other country's squadron in the battle turns toward the point; the
// point's cell gets a submarine mark.
void fireLure(WORD country, WORD troop, WORD slot, WORD targetCountry, WORD targetTroop);
void fireDecoyTorpedo(WORD country, WORD troop, WORD slot, const WORD* point);
void fireSeabedTorpedo(WORD country, WORD troop, WORD slot, const WORD* point);
