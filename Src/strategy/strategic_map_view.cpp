#include "strategy/strategic_map_view.h"

void redrawStrMap(int notify) {
    // The map painters (background, grid marks, units, the view selection map and scroll positions)
    // are not written yet, so there is nothing to rebuild and the picture stays as it was.
    (void)notify;
}
