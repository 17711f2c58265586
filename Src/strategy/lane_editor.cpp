#include "strategy/lane_editor.h"

// The lane editor is not written yet: no lane can be under edit, so there is none to cancel.
void cancelLaneEdit() {}

// The lane editor is not written yet: there is no edited lane to draw.
void drawEditedLane() {}

// The lane editor is not written yet: a click edits nothing.
void clickLaneEditor(int, int) {}

// The lane editor is not written yet: no lane of the base is opened for editing.
void openLaneEditor(unsigned short) {}
