// Map marks: the small pictures of units, flags, weather and headquarters drawn on the maps.
#pragma once

// Weather mark n (16 × 16) at (x, y) of the drawing DC.
void drawSheet2Mark(int x, int y, int n);
