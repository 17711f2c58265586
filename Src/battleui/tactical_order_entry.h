// The player's tactical orders given with the mouse: a click on the map opens a troop's order
// dialog, toggles it in the multi-selection or opens a building's information; during a target
// pick each click adds a route point or picks the target, a right click steps back, and the
// confirmation writes the order into the troop, its squadron or its fleet.
#pragma once

#include "platform/win/types.h"

// The state of the one target pick under way. Points left is 5 before anything was entered, else 4
// less the route points entered; the next point goes to index 4 − points left.
struct TacOrderPick {
    WORD savedRoute[4][2];
    WORD savedMove[2];   // country, troop in the +1 form
    WORD savedAttack[2]; // country, troop in the +1 form
    WORD pointsLeft;
    DWORD followSet; // 1 once a follow-the-target point was entered
};

inline constexpr WORD kNoRoutePoint = 0xF0C0;
inline constexpr WORD kFollowPoint = 0xF0BF;

// A left button press on the tactical view while the order input is open.
void forwardTacClick(HWND window, WPARAM wParam, LPARAM lParam);
void handleTacClick(HWND window, WPARAM wParam, LPARAM lParam);
// Starts picking the selected troop's route and target (view mode 1, the menu greyed).
void startTacTargetPick();
// A click at the client point (x, y) during a pick.
void enterTacOrder(HWND window, int x, int y);
// Writes the picked order (the bar's kCmdTargetDecide, or a click on the last point again).
void confirmTacTarget();
// The right button in a target pick: 1 when a point was removed, 0 when the pick was cancelled.
int stepBackTacPick();
// 1 when the ship may be given route points of its own: a squadron's flagship whose squadron is
// alone, independent or its fleet's flagship squadron.
int checkTDfleetLeader(WORD country, WORD troop);
// With the developer key held at the end of the orders: every battle troop of the countries at
// war with the player is destroyed and the base's headquarters falls.
void annihilateTacEnemies();

// The pick under way (tests and the order dialog read it).
const TacOrderPick& getTacOrderPick();
