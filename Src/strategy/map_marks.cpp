#include "strategy/map_marks.h"

void drawSheet2Mark(int x, int y, int n) {
    // The mark sheets ("weather.KTQ" and the others) and their loader are not made yet: nothing is
    // drawn until they exist.
    (void)x;
    (void)y;
    (void)n;
}
