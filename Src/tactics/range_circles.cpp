#include "tactics/range_circles.h"

#include "shell/drawing.h"

void drawMapCircle(int x, int y, int radius, COLORREF colour) {
    drawCircle(x, y, radius, colour);
}

// The tactical circles are not built yet: a pick starts with no reach to show.
void computeRangeCircles(WORD, WORD) {}
