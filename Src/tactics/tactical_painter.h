// The tactical map painter: the visible part of the battle map in the back buffer, and the unit
// information panel's lines for the unit under the pointer.
//
// A paint repaints the cells marked for redraw only (and clears their marks): their terrain, then
// the unit marks, flags and destroyed buildings over them, cut to those cells, and it invalidates
// only those cells on the main window. It first marks the cells of every such picture that came,
// went or changed since the last paint of the same view, so that nothing is left behind where a
// unit was. The picked unit's route (view mode 1) runs across the view: it is all repainted then.
// The selection frames are drawn over the whole view every time. While painting it refills the
// view selection map, so that a click finds what was drawn under it: a troop as
// 0x40000000 | country << 12 | troop + 1, a building of the battle's base as
// 0x80000000 | building + 1, 0xFFFF where two of them overlap.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

// Paints the view onto the drawing DC already opened: terrain of the marked cells, submarine
// marks, the unit marks by altitude class (higher classes over lower ones, each class in the
// tactical troop table's order), the squadron flagships' flags, the battle base's destroyed
// buildings, in view mode 1 the picked unit's route and weapon ranges (or a pending special
// weapon's range), and the selection frames. Unfound enemies and troops carried aboard are neither
// drawn nor clickable. flag 1 tells the whole-map window (slot 6) afterwards that the view changed.
void drawTacMap(int flag);

// Bit 0 of the battle clock's minute, taken at the attack row: the painter alternates the flag
// pictures by it.
extern BYTE gTacFlagFrame;

// The route the troop will take, from where it stands: its route points (a ship's are its
// squadron's, or its fleet's flagship squadron's moved to its own place in the formation), its
// attack target, landing point and move target, with target marks; clipped to the view.
void drawTacRouteOverlay(WORD country, WORD troop);
// A white line between two map positions, cut to the rectangle (pixels of the whole map at the
// view's scale, edges included) and drawn only when what is left of it lies inside.
void drawTacRouteLine(const WORD* from, const WORD* to, POINT topLeft, POINT bottomRight);
// The target mark (map pattern 74) centred on the client pixel, drawn only when it starts inside
// the view and clear of the scroll bars.
void drawTacTargetMark(int x, int y, WORD scale);

// The flag sheet has pictures 0 to 15 only (the flagship squadrons' of every country, then the
// other squadrons' of the first four): a later number has no flag and is not drawn.
inline constexpr int kTacFlagPictures = 16;
inline constexpr bool hasTacFlagPicture(int picture) {
    return picture >= 0 && picture < kTacFlagPictures;
}

// The unit information panel: six lines of cp932 text, each shorter than kTacPanelLineSize.
inline constexpr int kTacPanelLines = 6;
inline constexpr int kTacPanelLineSize = 48;
// Rebuilds the lines for what the view selection map holds under the pointer (the mouse
// message's lParam) and passes the pointer's map position to the information window. Nothing
// under it leaves the lines as they are.
void drawTroopInfoPanel(LPARAM lParam);
// Rebuilds the lines for what they last described, with its figures of now (a building's
// endurance, a unit's state and fuel); a unit no longer on the map drops out of them, and a lone
// one leaves them empty. For the turn's end: what it changed reaches the panel though the
// pointer has not moved.
void refreshTroopInfoPanel();
// Empties the lines and what the information window shows of them: a new battle's window starts
// blank.
void forgetTroopInfoPanel();
// One row of a point with several units: the troop's name padded to 20 bytes and its action text,
// or the building's name. out holds kTacPanelLineSize bytes.
void formatTacUnitLine(DWORD code, char* out);
// Tells the information window (slot 7) when any line differs from what it shows; the lines then
// become what it shows.
void syncTacInfoPanel();
// Empties the lines (and forgets what they described), as every pointer move does before they
// are rebuilt.
void clearTacPanelLines();
// Line n (0-5) as built, and as the information window shows it; the text colour.
const char* getTacPanelLine(int n);
const char* getTacPanelShownLine(int n);
COLORREF getTacPanelColour();

// The state of a fresh process.
void resetTacticalPainterState();
