#include "strategy/lane_editor.h"

// The editor's lane (its points and the base it starts from) is not kept yet, so there is nothing
// to draw.
void drawEditedLane() {}
