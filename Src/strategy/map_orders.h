// The orders given by picking targets on the strategic map: their dispatch, checks and the end of
// a pick.
#pragma once

// Ends a fleet or squadron pick, keeping the route (or putting the old orders back).
void issueTargetOrder();
// The right button during a pick: takes the last waypoint back or cancels the pick; 1 when a
// waypoint was taken back.
int stepBackTargetPick();
