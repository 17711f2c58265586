// Map orders: the orders given by picking targets on the strategic map (their dispatch, checks and
// the end of a pick), the state of a target pick on the strategic map (the reach table of an air or
// division pick, the point an air unit's flight starts from) and the drawing that goes with a
// pick (the planned route, the scouting range). The order checks that fill this state, the route
// and the scouting range are not built yet.
#pragma once

#include "data/scenario_record.h"
#include "platform/win/types.h"

// One byte a base.
inline constexpr WORD kReachTableSize = kMaxBases;

// The reach table of the running air or division pick: 1 where the pick marks the base as
// reachable, 0 elsewhere. Allocated zeroed when such a pick starts and freed when it ends; null
// while no pick holds one.
BYTE* getPickReachTable();
void allocPickReachTable();
void freePickReachTable();

// Where the running air pick's flight starts: map point {u16 x, u16 y}. The scouting direction
// marks and the fuel range are drawn round it.
DWORD getAirStartPoint();
void setAirStartPoint(DWORD point);

// The planned route of the selected fleet or squadron (unit bit 15 for a squadron) over the map.
// Not built yet: draws nothing.
void drawRoutePlan(WORD country, WORD unit);
// The scouting range of the selected air unit round the air start point in the view whose first
// cell is viewCell; only flag 0 draws. Not built yet: draws nothing.
void drawScoutCircle(WORD country, WORD unit, POINT viewCell, int flag);

// Ends a fleet or squadron pick, keeping the route (or putting the old orders back).
void issueTargetOrder();
// The right button during a pick: takes the last waypoint back or cancels the pick; 1 when a
// waypoint was taken back.
int stepBackTargetPick();
