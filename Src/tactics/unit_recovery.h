// Bringing units back: landing a returning aircraft on its carrier or the battle's base (with
// the losses of a night landing), putting a transport's troops ashore, and finding where a unit
// ordered back must go.
#pragma once

#include "platform/win/types.h"

// Unit event codes raised here.
inline constexpr int kEventNoRoomAboard = 3;
inline constexpr int kEventLanded = 20;
inline constexpr int kEventLandingLosses = 21;
inline constexpr int kEventLandingAllLost = 22;
inline constexpr int kEventWentAshore = 36;
inline constexpr int kEventCatapultDamaged = 37;
inline constexpr int kEventDeckDamaged = 38;

// Lands the returning aircraft where its move target says. A refused landing gives it code 1
// (no base or carrier to land on) or 3 (no room, or the carrier is submerged). 0 when every
// aircraft was lost landing at night and the troop was destroyed, else 1.
int recoverTDairUnit(WORD country, WORD troop);
// Puts everything the transport carries ashore; troops landing at a base that is hostile or
// unowned are ordered toward it on the strategic map. The transport then dives.
void unloadTDlanding(WORD country, WORD troop);
// Where a unit ordered back goes: off the map toward its home base or its carrier's corps when
// those are elsewhere, else to its carrier or base. A computer unit without either is given a
// berth or destroyed; 0 when it was destroyed, else 1.
int findTDreturnTarget(WORD country, WORD troop);
