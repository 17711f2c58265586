// The dialog in which the player shares out the national power of the extra game: for each of the
// five major powers its national power points, technology points and reserve manpower, and the
// player's relation to Germany. The figures are edited on a working copy that goes back to the
// country records when the dialog closes, whichever way it closes.
#pragma once

#include "platform/win/types.h"

// It is made from the storm report's template and sizes itself.
inline constexpr int kSetupClientWidth = 480;
inline constexpr int kSetupClientHeight = 160;

// The buttons: one per major power (the chosen one stays down), the three figures, the relation
// to Germany and 開始.
inline constexpr int kSetupCountryButton = 400;
inline constexpr int kSetupPointsButton = 405;
inline constexpr int kSetupTechnologyButton = 406;
inline constexpr int kSetupReservesButton = 407;
inline constexpr int kSetupRelationButton = 408;
inline constexpr int kSetupStartButton = 409;

// Runs the dialog over the parent; 1 after 開始, 0 when it was closed otherwise.
int showNationalPowerSetup(HWND parent);

// The dialog shown, or null.
HWND nationalPowerSetupWindow();
