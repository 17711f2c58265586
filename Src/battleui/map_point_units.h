// Which troop or building a click on the tactical map means: the candidates within a small square
// around the point (visible troops that have entered and are not carried, and the building of the
// battle's base on the cell), a single one taken at once, several offered in a list; and the
// windows the order entry opens from a click (the troop's order dialog, the building information,
// the special weapon's launch).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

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

// Set when the list's 決定 was pressed with Ctrl on an own aircraft unit or division: the click
// then opens no order dialog.
extern DWORD gTacCtrlConfirm;
// Set when the list merged aircraft units.
extern DWORD gTacMergeDone;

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
// The list popup of several candidates: the row chosen or −1.
int runTacPointList(HWND parent, int x, int y, int count, WORD* country, WORD* troop);

// The troop's order dialog, opened at the click.
void showTacOrderDialog(HWND parent, int x, int y, WORD country, WORD troop);
// The information of the battle base's building.
void showBuildingInfo(HWND parent, WORD building);
// A click while a special weapon's launch waits for its target.
void launchSpecialWeapon(HWND parent, int x, int y);
