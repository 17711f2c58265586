// Which troop or building a click on the tactical map means: of the candidates round the point
// (tactics/point_candidates.h), a single one taken at once, several offered in a list; and the
// windows the order entry opens from a click (the troop's order dialog, the building information,
// the special weapon's launch).
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "shell/popup_menus.h"
#include "tactics/point_candidates.h"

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
