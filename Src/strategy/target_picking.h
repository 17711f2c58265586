// Target picking on the strategic map: the starts of the four kinds of pick (a fleet's or
// squadron's route or attack, an air unit's move or attack, its scouting direction, a division's
// move or attack), the left button and the pointer over the map while the day waits for the
// player, the cursor lines of the targets under the pointer, and the route and scouting range the
// map draws during a pick. The checks of what is clicked and the ends of the picks are the map
// orders' (map_orders.h).
//
// A fleet or squadron pick closes the passage blocks whose base is not the unit's country's or a
// friend's, so that no route runs through them; every end of the pick opens them again.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/win/types.h"

// The selected fleet or squadron (view mode 1): in day step 0 a route, else an attack.
void startTargetPick();
// The selected air unit (view mode 7): in day step 0 a move to a base or ship, else an attack. The
// flight starts at its base, its carrier's fleet or squadron, or the port that one lies in.
void startAirTargetPick();
// The selected air unit's scouting direction (view mode 8).
void startAirScoutPick();
// The selected division (view mode 9): mode 0 a move along a road, 1 an attack on a neighbouring
// foreign base, 2 a move on from its overrun. Bases under storm are never offered.
void startDivisionTargetPick(DWORD mode);

// The view selection code under a pixel of the main window; none off the view.
DWORD codeAtPixel(int x, int y);

// The left button on the map (lParam the client position), by the view mode.
void onStrMapClick(HWND window, LPARAM lParam);
// The left button with no pick running: the developer's movement-map editing, else the window of
// what lies under the pointer (a division's overrun dialog, a base's, fleet's or squadron's window).
void onStrMapPlainClick(LPARAM lParam);
// The pointer moved over the map: the information window's cursor cell and the cursor lines of the
// pick's status or of the targets under the pointer; in a scouting pick the direction under it is
// highlighted.
void onStrMapPointerMove(HWND window, LPARAM lParam);

// The status lines of a fleet or squadron pick and their colours.
inline constexpr COLORREF kCursorWhite = 0x02FFFFFF;
inline constexpr COLORREF kCursorRed = 0x021414C8;

// The cursor lines of one target (a view selection code): its name, its detail and, for a fleet or
// squadron that carries aircraft, the aircraft line (aircraft may be null). cp932, each buffer at
// least kMapTargetTextBytes; an empty line for a code that names nothing.
inline constexpr std::size_t kMapTargetTextBytes = 80;
void describeMapTarget(DWORD code, char* name, char* detail, char* aircraft);

// The composition of a fleet or squadron from its counts of carriers, battleships, cruisers,
// destroyers, submarines and transports (cp932): a piece for each count not 0, and " ・・" in place
// of a piece that would make the line 41 bytes or more long.
std::string formatShipCounts(std::span<const BYTE, 6> counts);

// The planned route of the fleet or squadron (unit bit 15 for a squadron) in white over the map
// view, each leg on the side of the seam the view shows.
void drawRoutePlan(WORD country, WORD unit);
// One leg between map points a and b (b's west flag telling which way it runs) in the view whose
// first cell is viewCell.
void drawRouteLeg(DWORD a, DWORD b, POINT viewCell);
// The scouting range of the air unit round the air start point in the view whose first cell is
// viewCell; only flag 0 draws, and a range too wide to mean anything (3,000 pixels) is left out.
void drawScoutCircle(WORD country, WORD unit, POINT viewCell, int flag);
