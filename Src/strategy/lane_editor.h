// The developer's lane editor: the sea lanes of the base route table edited on the map while the
// developer's lane switch is on. A click on a base chooses one of its six lane slots; each left click
// then adds the lane's next point (at most nine, point 0 the base itself), a point on a base ends
// the lane and the edit, the last point clicked again ends the edit, and the right button puts the
// lane back as it was. The edited base and slot are the selected unit meanwhile (view mode 1).
//
// Ending an edit touches no fleet or squadron: the selected unit holds a base and a slot, not a
// unit whose route a pick would put back.
#pragma once

#include "platform/win/types.h"

// A lane point: {x, y} on the low 15 bits; bit 15 of x marks the point at a base that ends the
// lane, bit 15 of y a leg that runs west. A point of all ones ends a lane short of nine points.
inline constexpr DWORD kLaneAtBase = 0x8000;
inline constexpr DWORD kLaneEndMark = 0xFFFFFFFF;
// The next point index when every point is used.
inline constexpr WORD kLaneFull = 9;

// The colours of a slot's row in the slot list: white for a lane not drawn yet (its point 0 has x
// 0xFFFF), blue for one already drawn. A slot without a lane (head byte 0) has no row to choose.
inline constexpr COLORREF kLaneRowNew = 0x02FFFFFF;
inline constexpr COLORREF kLaneRowDrawn = 0x02FF8000;
// The slot list's answer when it is closed without a choice.
inline constexpr WORD kNoLaneSlot = 6;
// 1 with the row's colour when the slot of the base has a lane that may be chosen, else 0.
int laneSlotRow(WORD base, WORD slot, COLORREF* colour);

// The slot list of the base at pixel (x, y) of the window; a chosen slot is edited from its base.
void openLaneEditor(HWND window, int x, int y, WORD base);
// A left click on the map while a lane is edited (pixels of the main window).
void addLanePoint(int x, int y);
// Puts the edited lane's nine points back as they were when the edit began and ends the edit;
// nothing while no lane is edited.
void cancelLaneEdit();
// Ends the edit: the view back to the plain map, pending input dropped, the command bar renewed.
void endLaneEdit();
// Draws the edited lane in white over the map while the map is drawn, each leg on the side of the
// seam the view shows.
void drawEditedLane();

// 1 while a lane is edited; the next point index (1-8, kLaneFull when full).
int isLaneEdited();
WORD getLanePointIndex();

// The slot list and the notice, replaceable so that a test can answer them; null puts the game's
// back.
struct LaneEditorCalls {
    WORD (*chooseSlot)(HWND window, int x, int y, WORD base); // kNoLaneSlot when closed
    void (*notice)(HWND window, const char* text);
};
void setLaneEditorCallsForTest(const LaneEditorCalls* calls);
// Forgets the edit and puts the game's calls back.
void resetLaneEditor();
