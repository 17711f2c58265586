#include "tactics/range_circles.h"

#include "shell/drawing.h"

void drawMapCircle(int x, int y, int radius, COLORREF colour) {
    drawCircle(x, y, radius, colour);
}
