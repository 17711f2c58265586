// The line-up dialogs of a battle. The fleet line-up (template 176, "艦隊隊列") shows every ship of
// a fleet in a list and as marks on a small grid, and the player drags the marks to new places
// relative to the fleet (the ships' fleet relations); the squadron line-up (template 179, "戦隊隊列")
// does the same for the ships of one squadron relative to its flagship. Both sit on the production
// background with their list and grid in two child windows, change the places directly and put the
// old ones back when cancelled. The unit order dialog of the battle opens them.
#pragma once

#include "platform/win/types.h"

inline constexpr int kFleetLineTemplate = 176;
inline constexpr int kCorpsLineTemplate = 179;
inline constexpr int kLineUpClientWidth = 640;
inline constexpr int kLineUpClientHeight = 400;

// The buttons 状況, 決定 and 取消 of each dialog.
inline constexpr int kFleetLineStatus = 1136;
inline constexpr int kFleetLineDecide = 1137;
inline constexpr int kFleetLineCancel = 1138;
inline constexpr int kCorpsLineStatus = 1139;
inline constexpr int kCorpsLineDecide = 1140;
inline constexpr int kCorpsLineCancel = 1141;

// The grid window: an 8 × 8 grid of 16 pixels whose top-left corner is at (8, 32); a mark stands at
// (8 + 2 x, 32 + 2 y) for the place (x, y), and a drop puts a ship at a multiple of 4 up to 56.
inline constexpr int kLineGridLeft = 8;
inline constexpr int kLineGridTop = 32;
inline constexpr int kLineGridSize = 128;
inline constexpr int kLineDragCells = 15;
inline constexpr int kLinePlaceStep = 4;

// The fleet's ships (its squadrons in formation order, each squadron's ships in sequence order).
// 1 when the dialog ended with 決定 and at least one ship's fleet relation differs from what it was
// when the dialog opened; otherwise 0, and every relation is put back when it was cancelled or
// closed. A dialog that cannot be made ends the game.
int runFleetLineDialog(HWND owner, WORD country, WORD fleet);
// The same for the squadron's ships (in sequence order) and their places relative to the squadron
// flagship; a squadron without a flagship shows an empty grid.
int runCorpsLineDialog(HWND owner, WORD country, WORD squadron);

// The production background ("MKBACK1.KTQ") at full size at (0, 0) of the drawing DC.
void drowMakeBack();
// A bevelled red title band across the top of a small window width pixels wide, with the title in
// white.
void drowTitleFrame(int width, const char* title);

// What the open line-up dialog shows, for its tests; all null and -1 while none is open.
struct LineUpView {
    HWND dialog = nullptr;
    HWND list = nullptr;
    HWND grid = nullptr;
    int selected = -1; // index into the ship list
    int first = 0;     // first row shown in the list
    int count = 0;
    bool dragging = false;
};
LineUpView lineUpView();
