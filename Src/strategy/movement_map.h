// The strategic map's network questions: which bases a country may enter, whether two map points
// are neighbours across the east-west seam, and what a squadron's ships can do. The movement map
// itself, the base route table and the reachability searches come with the strategic map.
#pragma once

#include "platform/win/types.h"

// The strategic map is 800 cells wide and wraps east-west.
inline constexpr int kStrMapWidth = 800;

// 1 when the map points {u16 x low, u16 y high} are at most 2 cells apart in x (the shorter way
// round the seam) and in y.
BYTE checkPosNearWrap(DWORD a, DWORD b);

// 1 when the country may enter the base: a base in play that is its own, or that an ally owns and
// keeps open (not secret). An unowned base is never enterable.
BYTE checkBDenterable(WORD country, WORD base);
// 1 when the base is the country's own or an ally's (the owner's relation toward it is 0).
BYTE checkBDfriendly(WORD country, WORD base);

// 1 when a ship of the squadron is of a type that carries aircraft (carrier flag bit 8).
BYTE checkCpDhasCarrier(WORD country, WORD corps);
