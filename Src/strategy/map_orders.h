// Map orders: the orders given by picking targets on the strategic map (their dispatch, checks and
// the end of a pick), the state of a target pick (the waypoint counter and the orders the unit had
// when the pick began, the reach table of an air or division pick, the point an air unit's flight
// starts from, the window to reopen when the pick ends, the division pick's mode), the declaration
// of war an attack on a country not at war asks for, and the distances the information window shows
// during a pick. The starts of the picks and their drawing are the target picking's.
//
// Every refused order shows one notice and leaves the unit records and the pick as they were, so
// that the player can click elsewhere; a closed menu or list ends the click silently.
#pragma once

#include <array>

#include "data/scenario_record.h"
#include "platform/win/types.h"

// View modes of the picks.
inline constexpr BYTE kViewPlainMap = 0;
inline constexpr BYTE kViewFleetPick = 1;
inline constexpr BYTE kViewAirPick = 7;
inline constexpr BYTE kViewScoutPick = 8;
inline constexpr BYTE kViewDivisionPick = 9;

// One byte a base.
inline constexpr WORD kReachTableSize = kMaxBases;

// The reach table of the running air or division pick: 1 where the pick marks the base as
// reachable, 0 elsewhere. Allocated zeroed when such a pick starts and freed when it ends; null
// while no pick holds one.
BYTE* getPickReachTable();
void allocPickReachTable();
void freePickReachTable();

// Where the running air pick's flight starts: map point {u16 x, u16 y}. The scouting direction
// marks and the fuel range are drawn round it; a refuelling hop moves it.
DWORD getAirStartPoint();
void setAirStartPoint(DWORD point);

// The waypoint counter of a fleet or squadron route pick: 5 before any point is stored, one less
// for each stored point (slot 0 the start counts), 0 when every slot is used.
inline constexpr WORD kNoWaypointYet = 5;
WORD getPickWaypoints();
void setPickWaypoints(WORD n);
// The start of a route pick: the counter at 5; the unit's five target slots and long move kept, so
// that an abandoned pick puts them back; its long move set to 0. unit: bit 15 for a squadron.
void saveRouteForPick(WORD country, WORD unit);

// The window an air or division pick reopens when it ends: kind 0 a base (index the base), 1 a
// fleet, 2 a squadron (index country << 12 | number), 3 none (an air unit that started where it
// stood).
inline constexpr BYTE kOriginBase = 0;
inline constexpr BYTE kOriginFleet = 1;
inline constexpr BYTE kOriginSquadron = 2;
inline constexpr BYTE kOriginOwn = 3;
void setPickOrigin(BYTE kind, WORD index);
BYTE getPickOriginKind();
WORD getPickOriginIndex();

// The division pick's mode: 0 move along a road, 1 attack a neighbouring foreign base, 2 move on
// from an overrun.
void setDivisionPickMode(DWORD mode);
DWORD getDivisionPickMode();

// The movement-map blocks of the two passages that a route pick closes where the passage base is
// not friendly; the end of the pick opens them all again.
inline constexpr std::array<DWORD, 6> kPassageCells{
    138u | 190u << 16, 140u | 190u << 16, 686u | 232u << 16,
    688u | 232u << 16, 686u | 234u << 16, 688u | 234u << 16,
};

// The end marker of a route: the slot after the last waypoint.
inline constexpr DWORD kRouteEndMarker = 0xF0C0F0C0;
inline constexpr DWORD kWaypointBerth = 0x8000;      // bit 15 of x: berth in the port here
inline constexpr DWORD kWaypointWest = 0x8000'0000u; // bit 15 of y: the leg to here runs west
inline constexpr WORD kNoAttackingUnit = 2040;

// Point p as the end of a leg from prev: with the west flag when the leg runs west, the shorter way
// round the seam, and without it otherwise.
DWORD withWestFlag(DWORD prev, DWORD p);

// A left click on the map during a pick (pixels of the main window): the check of the pick's kind
// by the view mode and the day step.
void dispatchMapOrder(int x, int y);

// The checks, each with the click's pixels, the unit (fleet or squadron: bit 15 for a squadron;
// air unit: its troop number), the map point clicked and the view selection code there.
void checkMoveOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code);
void checkAttackOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code);
void checkAirMoveOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code);
void checkAirAttackOrder(int x, int y, WORD country, WORD unit, DWORD point, DWORD code);
void checkDivisionOrder(int x, int y, DWORD point);
// The scouting order in direction 0-7 to the selected air unit or the listed ones.
void issueScoutOrder(int direction);

// 1 when the fleet (level 1) or squadron (level 0) holds a seaplane support ship.
int checkSeaplaneTender(WORD country, WORD unit, int level);

// Country a attacks country b, which it is not at war with (unit: the ordered troop, or
// kNoAttackingUnit; code: the target): the question, then war. 1 to go on, 0 when the player
// drew back (nothing changed).
int confirmAttackOnNeutral(WORD a, WORD b, WORD unit, DWORD code);

// Ends a fleet or squadron pick, keeping the route (or putting the old orders back). Every end of a
// pick, these below included, clears what it showed in the information window: the cursor lines,
// the route's length and the distance to the cursor.
void issueTargetOrder();
// The right button during a pick: takes the last waypoint back or cancels the pick (a fleet's or
// squadron's cancel opens the passages as every end of its pick does); 1 when a waypoint was taken
// back.
int stepBackTargetPick();
// Ends an air or scouting pick, reopening the window it began from.
void endTargetPick();
// Ends a division pick.
void endDivisionTargetPick();

// Fills the reach table of an air pick (clear 1 empties it first).
void markAirTargetBases(int clear);
// Nautical miles of the planned route of the fleet or squadron.
DWORD compRouteLength(WORD country, WORD unit);
// Nautical miles from the route's last point (or the air start point) to the map cell.
DWORD compDistanceToCursor(int x, int y);
// 1 when the point under the pixel can take the next waypoint or be attacked.
int checkCursorReach(int x, int y);

// The player's answers the order checks ask for. The game uses the real popups; tests put their
// own in (null restores the game's).
struct MapOrderPrompts {
    void (*notice)(HWND window, const char* text);
    int (*askBerth)(HWND window, int x, int y);      // 0 する, 1 しない, -1 closed
    int (*dayOrNight)(HWND window, int x, int y);    // 0 day, 1 night, -1 closed
    int (*yesNo)(HWND window, const char* question); // 1 yes
    int (*stayRisk)(HWND window, WORD a, WORD b, int variant);
    int (*pickCandidate)(HWND window, int x, int y, DWORD point, BYTE* country, WORD* index);
    int (*airMoveTargets)(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit);
    int (*airAttackTargets)(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit);
};
void setMapOrderPrompts(const MapOrderPrompts* prompts);
// Forgets every pick (the reach table freed, the counter at 5, the air start point 0) and puts the
// game's prompts back.
void resetMapOrderState();

// " 昼戦" / " 夜戦" at (x, y) of the main window's client area: 0 day battle, 1 night battle, -1
// closed without a choice (the caller abandons the order).
int selectDayNightBattle(HWND owner, int x, int y);
