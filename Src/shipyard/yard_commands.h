// The order phase's commands on the strategic map that open the shipyard's screens: the production
// menu of a home base with its deployment dialogs, and ship design or aircraft improvement.
#pragma once

#include "platform/win/types.h"

// A ship design costs the player this many c-points.
inline constexpr DWORD kDesignCost = 50;

// The production menu of the country's home base (ships, aircraft, divisions), each leading to its
// deployment dialog; 1 when a dialog ran, 0 when the menu was cancelled.
int openProductionMenu(HWND window, int country);

// The bar's kCmdStrDeploy: the production menu of country 0, or with the developer key of a major power
// picked from the country list; the map music comes back when a deployment dialog ran.
void runDeployCommand(HWND window);

// The bar's kCmdStrDesign in the order phase: ship design or aircraft improvement.
void runDesignCommand(HWND window);
