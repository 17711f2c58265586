// The player's commands on the strategic map around the order phases: the command bar's state.
#pragma once

#include "platform/win/types.h"

// The command bar's buttons for the day's state: while the day waits, by the view mode and the day
// step; while it runs, the running forms (a pair for "every phase" and one for the others). The
// information window is told.
void setStrCommandBarState();

inline constexpr WORD kCmdStrDeploy = 119;

// Command 119: the production menu of country 0, or with the developer key of a major power picked
// from the country list; the map music comes back when a deployment dialog ran.
void runDeployCommand(HWND window);
