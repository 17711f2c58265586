// The strategic map's geography and network questions: the movement map (one bit for every 2 x 2
// block of cells: 1 sea a unit may be on, 0 impassable), the base route table of sea lanes between
// neighbouring bases, the searches over the base road network, which bases a country may enter,
// whether two map points are neighbours across the east-west seam, and what a fleet's squadrons
// and a squadron's ships can do. The map's picture is drawn by strategy/map_picture.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "data/scenario_record.h"
#include "platform/win/types.h"

// The strategic map is 800 cells wide and wraps east-west.
inline constexpr int kStrMapWidth = 800;
inline constexpr int kStrMapHeight = 400;
// A strategic map cell is drawn 8 pixels square.
inline constexpr int kStrCellPixels = 8;
inline constexpr std::uint32_t kMoveMapSize = (kStrMapWidth / 2) * (kStrMapHeight / 2) / 8;

// Base route table, kept in work buffer 1: every base x 6 slots of head bytes, then 9 lane points
// of a u32 for every base and slot.
inline constexpr WORD kMovBases = kMaxBases;
inline constexpr WORD kMovSlots = 6;
inline constexpr WORD kMovPoints = 9;
inline constexpr std::uint32_t kMovHeadSize = kMovBases * kMovSlots;
inline constexpr std::uint32_t kMovTableSize = kMovHeadSize + kMovBases * kMovSlots * kMovPoints * 4;

// The movement map, zeroed (all impassable); 0 when memory is short (start-up then stops).
[[nodiscard]] int allocMoveMap();
// 0 when it was never allocated.
int freeMoveMap();
// Reads the 10,000-byte file whole. A missing, short or long file is reported (without the disk
// error box: a scenario naming a map that is not there must not end the game) and leaves the map
// all impassable rather than the previous scenario's; 0 then, 1 when read.
[[nodiscard]] int loadMoveMap(const char* name);
// 1 while the map holds a file read whole by loadMoveMap; 0 after a failed load or none.
int isMoveMapLoaded();
// Writes the map whole; 1 on success.
[[nodiscard]] int saveMoveMap(const char* name);
// Map point {u16 x low, u16 y high}. A point outside 800 x 400 is impassable and is never written.
BYTE checkMoveMapBit(DWORD point);
void setMoveMapBit(DWORD point);
void resetMoveMapBit(DWORD point);
std::span<const BYTE> viewMoveMap();

// The leg check of a route from map point a to map point b, each {x, y} on its low 15 bits, b's y
// bit 15 the west flag: an eastward b west of a crosses the seam going east, a westward b east of
// a crosses it going west. The leg is walked cell by cell from its western end, x wrapping at 800:
// the start cell untested, every other cell tested, and where the line passes a corner exactly
// either cell beside it will do. open(x, y) answers for a cell (x in 0..799) and is asked for the
// cells in walking order; the walk stops at the first cell that fails.
bool walkRouteLine(DWORD a, DWORD b, const std::function<bool(int x, int y)>& open);
// The same over the movement map: 1 when every cell the leg tests is movable.
BYTE checkRouteLine(DWORD a, DWORD b);

// Head byte of (base, slot): 0 no lane, else 1 + the base at its far end. Lane point k of
// (base, slot). Out of range (or before the work buffers exist): reported, 0, nothing written.
BYTE getMovHead(WORD base, WORD slot);
// The base at the far end of lane (base, slot); kMovBases when the slot has no lane.
WORD laneNeighbour(WORD base, WORD slot);
void getMovValue(WORD base, WORD slot, WORD k, DWORD* out);
void setMovValue(WORD base, WORD slot, WORD k, DWORD value);
// The route table's file: the movement-map file name with everything behind its first "."
// replaced by "mov".
std::string movTableFileName(const char* moveMapName);
// Reads the route table that goes with the movement map (movTableFileName) whole into work buffer
// 1, through the file layer: one that cannot be opened goes to the disk error box, or while
// failures are quiet is named as missing or unreadable. That, one of another size, a head byte
// naming no base (past 1 + 224) or a point of a lane in use that lies off the map before its end
// mark is reported and leaves an empty table (no lanes), never a half-read one; 0 then, 1 when read.
[[nodiscard]] int loadMovRouteTable(const char* moveMapName);
// 1 when the route table file of the movement map is there to be read.
int findMovRouteTable(const char* moveMapName);
// Empties the route table: no base has a lane.
void clearMovRouteTable();
// The same for the table bytes themselves: 1 when every head byte and every point of a lane in use
// is sound.
int checkMovRouteTable(std::span<const BYTE> table);
// Writes the route table whole to the file that goes with the scenario's movement map.
[[nodiscard]] int saveMovTable();

// 1 when the map points {u16 x low, u16 y high} are at most 2 cells apart in x (the shorter way
// round the seam) and in y.
BYTE checkPosNearWrap(DWORD a, DWORD b);

// The base road network, searched from the country's home base: the bases it reaches, passing
// its own and its allies' bases in play (secret ones only its own) along road links, or any link
// where either end has transit. Mode 1 lists every base reached, mode 0 only the country's own;
// out takes the bases in the order they were reached (at most its size) and the count is
// returned. A home base that is not friendly lists nothing.
int checkBDroute(WORD country, std::span<BYTE> out, int mode);
// The production points of the bases checkBDroute lists; the player (country 0) counts only his
// own bases whatever the mode.
DWORD listBDreachable(WORD country, int mode);
// 1 when the country reaches base to from base from over the network, passing only bases of its
// own or of allies; 1 at once when they are the same base.
BYTE checkBDrouteEnter(WORD country, WORD from, WORD to);

// 1 when the country may enter the base: a base in play that is its own, or that an ally owns and
// keeps open (not secret). An unowned base is never enterable.
BYTE checkBDenterable(WORD country, WORD base);
// 1 when the base is the country's own or an ally's (the owner's relation toward it is 0).
BYTE checkBDfriendly(WORD country, WORD base);

// What a fleet's squadrons (checkFD...) or a squadron's units (checkCpD...) can do, for the order
// checks, the range computation and the daily movement. Country first in every call.
// 1 when a ship of the squadron is of a type that carries aircraft (carrier flag bit 8).
BYTE checkCpDhasCarrier(WORD country, WORD corps);
BYTE checkFDhasCarrier(WORD country, WORD fleet);
// 1 when the unit lacks fuel or electric power of its type, a ship's gun slot (not of armament
// type 1) has fewer or more rounds than its guns, or a ship fitted with the missile launcher
// (kMissileLauncherBit) lacks its rounds in slot 18: 12 for unit kind 0x85, 24 for other ships.
BYTE checkTDneedSupply(WORD country, WORD troop);
BYTE checkCpDneedSupply(WORD country, WORD corps);
BYTE checkFDneedSupply(WORD country, WORD fleet);
// 1 for a transport convoy (squadron kind 6), or a submarine squadron (kind 5) with a unit of type
// kind 36: they burn little fuel.
BYTE checkCpDlowFuelUse(WORD country, WORD corps);
BYTE checkFDlowFuelUse(WORD country, WORD fleet);
// 1 when a unit carries units and the first of them is of type kind 1 (a division).
BYTE checkCpDcarriesKind1(WORD country, WORD corps);
BYTE checkFDcarriesKind1(WORD country, WORD fleet);
// 1 when every squadron of the fleet is a submarine squadron (kind 5); 1 for a fleet without any.
BYTE checkFDallSubmarine(WORD country, WORD fleet);
// The most days of repair or refit left among the ships of a fleet's squadrons (level 1) or of one
// squadron (any other level); 0 when none is under repair or refit.
WORD checkFDneedRepairRemodel(WORD country, WORD unit, int level);
