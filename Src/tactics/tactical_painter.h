// The tactical map painter: the visible part of the battle map in the back buffer.
#pragma once

// Paints the visible part of the battle map (terrain, bases and flags, unit marks, target and move
// lines, the selection) onto the drawing DC, repainting the cells marked for redraw, and fills the
// view selection map and the tactical scroll positions.
void drawTacMap(int flag);
