// The small choices of a battle that put units on the map or aboard a ship: the player's aircraft
// units not in the battle yet brought in from a side picked on the direction picker, the carried
// or based aircraft units sent off, the divisions a ship carries shown, and the transport a
// division boards.
#pragma once

#include <array>

#include "platform/win/types.h"

// The direction picker: dialog 158, a 96 × 112 client showing "AIRDIR.KTQ", whose 16 × 16 marks
// of the directions 0 to 7 stand at these places.
inline constexpr int kAirDirDialog = 158;
inline constexpr int kAirDirWidth = 96;
inline constexpr int kAirDirHeight = 112;
inline constexpr int kAirDirMark = 16;
inline constexpr std::array<POINT, 8> kAirDirPlaces{
    {{40, 80}, {16, 80}, {16, 56}, {16, 32}, {40, 32}, {64, 32}, {64, 56}, {64, 80}}};
// Where the picker opens on the main window's client area.
inline constexpr POINT kAirDirAt{160, 48};
// The carrier flag bit of the transports a division boards (other bits may be set beside it).
inline constexpr BYTE kEmbarkCarrierFlag = 0x08;
// A transport must stand closer than this (map units) on both axes.
inline constexpr int kEmbarkReach = 16;
inline constexpr int kEmbarkListWidth = 240;
inline constexpr int kEmbarkListHeight = 112;

// The air command of the battle's bar: the player's aircraft units not yet in the battle, picked
// and brought in from a direction, again while some are left; 1.
int bringOnAirUnits(HWND parent);
// The direction (0-7) the troop's picked units fly in from: the troop's heading or one either side
// of it. −1 when the player cancels (a right click).
int pickAirEntryDirection(HWND parent, WORD country, WORD troop);
// The three directions the picker offers for a heading: h − 1, h and h + 1, round 0 to 7.
std::array<int, 3> allowedAirDirections(int heading);
// The aircraft units aboard the troop (2040: waiting at the battle's base) the player picks, each
// started on its take-off.
void sortieCarriedAircraft(HWND parent, int x, int y, WORD country, WORD troop);
// The take-off of one unit: 1 started (the unit then stands by with no target), else refused with
// the take-off's own notice.
[[nodiscard]] int launchAirUnit(WORD country, WORD troop);
// The divisions the troop carries, to look at.
void showCarriedDivisions(HWND parent, int x, int y, WORD country, WORD troop);
// The empty transports near the division, listed at (x, y): 1 when it went aboard the one chosen.
int chooseEmbarkCarrier(HWND parent, int x, int y, WORD country, WORD troop);
// The transports the division may board (entered troops of its country of the transport carrier
// flag, closer than 16 map units on both axes, carrying nothing), into keys when given
// (country << 12 | troop, 2040 of them at most); the count.
int listEmbarkCarriers(WORD country, WORD troop, WORD* keys);
