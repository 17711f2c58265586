// The embark/disembark dialog (template 230, "乗船/下船"): divisions of a base onto the ships there
// and back. The player's garrison at the base is listed on the left, the ships of a chosen squadron
// at the base on the right; "→" puts the chosen division aboard a ship that has room, "←" puts the
// chosen ship's division ashore. Every move goes into the tables at once; the player's data is
// backed up first and put back unless the dialog ends with 決定.
#pragma once

#include "platform/win/types.h"

inline constexpr int kEmbarkTemplate = 230;
inline constexpr int kEmbarkScroll = 1204;
inline constexpr int kEmbarkAboard = 1206; // "→"
inline constexpr int kEmbarkAshore = 1207; // "←"
inline constexpr int kEmbarkDecide = 1208;
inline constexpr int kEmbarkCancel = 1209;
inline constexpr int kEmbarkSquadronBox = 1211;

// Where the lists lie: six rows of 18 pixels from y 32, the garrison at x 8 (176 wide), the ships at
// x 248 (208 wide).
inline constexpr int kEmbarkListTop = 32;
inline constexpr int kEmbarkRows = 6;
inline constexpr int kEmbarkRowHeight = 18;
inline constexpr int kEmbarkGarrisonX = 8;
inline constexpr int kEmbarkGarrisonWidth = 176;
inline constexpr int kEmbarkShipX = 248;
inline constexpr int kEmbarkShipWidth = 208;

// Opens the dialog for the player's garrison and ships at the base, at (x, y) of the main window's
// client area (a quarter of the way into the caller, as its other popups open); 1 when
// it ended with 決定 (the caller then refreshes its lists), 0 otherwise. A dialog that cannot be made
// ends the game.
int showEmbarkDialog(HWND owner, int x, int y, WORD base);

// The open dialog, for the tests and the players of scripts; null when none.
HWND embarkWindow();
