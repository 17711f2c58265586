// The candidate lists of the strategic map: what stands at one map point (a base, fleets and
// squadrons at sea, the marks of overrunning divisions) collected into one array, and the popup
// lists that let the player choose among them: the general list (with buttons to choose several of
// the player's own divisions), the landing places and the targets of an air unit, and the first
// three candidates for the information window's cursor lines.
//
// The array holds (number of bases + 3,360) bytes of 3-byte entries; collecting stops when it is
// full, so that a crowd of overrunning divisions on one spot cannot run past it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

// One entry: the country (kCandidateBase for a base) and the index: the base number, a fleet
// number, a squadron with kCandidateSquadron, or a division with kCandidateDivision.
struct MapCandidate {
    BYTE country;
    WORD index;
};
inline constexpr BYTE kCandidateBase = 10;
inline constexpr WORD kCandidateSquadron = 0x8000;
inline constexpr WORD kCandidateDivision = 0x4000;

// How many entries the array takes for the running scenario.
int mapCandidateCapacity();
// The shift of a division shown beside its base, by the direction 0-7 of its overrun.
POINT overrunOffset(int direction);

// Fills out (emptied first, at most mapCandidateCapacity entries) with what stands at the map
// point {u16 x, u16 y}: the base, fleets and fleetless squadrons of the major powers at sea, then
// overrunning divisions. The count.
int collectMapCandidates(DWORD point, std::vector<MapCandidate>* out);

// The target code of an entry (the view selection map's form).
DWORD candidateToCode(BYTE country, WORD index);

// The marking rule of the list with buttons: clicking a row of one of the player's divisions
// toggles it (clearing a mark of anything else first); any other row becomes the only one marked.
void markCandidateRow(std::span<const MapCandidate> rows, std::span<BYTE> marks, int row);

// The general list at pixel (x, y) of the main window (clamped into it) for the map point: the
// chosen row with its country and index, or -1. Two or more of the player's divisions give the
// list with buttons; 決定 on a marked division switches the multiple selection on and lists every
// marked row in the unit reference list.
int pickMapCandidate(HWND window, int x, int y, DWORD point, BYTE* country, WORD* index);

// The landing places of the air unit (and of the units listed with it) at the map point as keys:
// kAirMoveBaseKey | base for a base it may enter, country << 12 | troop for a ship with room for
// them all or, for a seaplane, a support ship. At most kAirMoveKeyCapacity; the count.
inline constexpr WORD kAirMoveBaseKey = 0xA000;
inline constexpr int kAirMoveKeyCapacity = 2041;
int collectAirMoveTargets(WORD country, WORD unit, DWORD point, std::vector<WORD>* keys);

// The landing places of the selected air unit (in: its country and unit; out: kCandidateBase and
// the base, or the country and troop of a ship): 0 for a lone usable base taken without a list,
// the chosen row, or -1 (a notice when there is none).
int listAirMoveTargets(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit);

// The targets of the selected air unit: 0 chosen (country and index out), 1 nothing to attack, 2
// closed without a choice.
int listAirAttackTargets(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit);

// The candidates under the map view's pixel point: up to three codes, and the whole count.
int listCursorCandidates(int x, int y, DWORD codes[3]);

// The map cell {u16 x, u16 y} under a pixel point of the main window (the map view starts 28
// pixels down, under the command bar), wrapped into the 800 x 400 map.
DWORD mapPointAtPixel(int x, int y);
