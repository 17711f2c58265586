#include "flow/battle_scenes.h"

// The battle scenes are not written yet: none plays.
void resetSpecialScenes() {}

void showRetreatCall() {}

void checkDiscAircraftSighting() {}
