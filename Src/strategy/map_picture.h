// The strategic map's picture, drawn from its pieces through a cache of bitmaps, and the overlay of
// the movement map's impassable blocks.
#pragma once

// The strategic map's picture: 6,400 x 3,200 pixels (8 a cell) in 10 x 8 pieces of 640 x 400,
// each an entry of the scenario's map picture container ("<stem>.KTQ").
inline constexpr int kStrMapPieceWidth = 640;
inline constexpr int kStrMapPieceHeight = 400;
inline constexpr int kStrMapPieceSlots = 12;
// Draws the visible part of the map picture onto the drawing DC, 28 pixels below its top (under
// the command bar), from the view position and size of the game state.
void drawStrMapBackground();
// Draws a w x h part of piece entry (from sx, sy) at dx, dy through the 12-bitmap cache: a piece
// already cached is drawn from its slot, else it is loaded into the slot given (taken modulo 12).
void drawStrMapPiece(int entry, int dx, int dy, int sx, int sy, int w, int h, int slot);
// Deletes the cached pieces; every slot is empty after.
void freeStrMapBitmapCache();
// Marks the impassable blocks of the visible map: a black square inside a white frame on each
// 2 x 2-cell block (16 x 16 pixels) whose bit is 0.
void drawMoveMapOverlay();
