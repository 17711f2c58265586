// The tactical map painter: the visible part of the battle map in the back buffer.
#pragma once

#include "platform/win/types.h"

// Paints the visible part of the battle map (terrain, bases and flags, unit marks, target and move
// lines, the selection) onto the drawing DC, repainting the cells marked for redraw, and fills the
// view selection map and the tactical scroll positions.
void drawTacMap(int flag);

// Bit 0 of the battle clock's minute, taken at the attack row: the painter alternates the flag
// marks by it.
extern BYTE gTacFlagFrame;
// The unit information panel for the troop under the pointer (the mouse message's lParam).
void drawTroopInfoPanel(LPARAM lParam);
// Sends the information window the panel's lines that changed.
void syncTacInfoPanel();
