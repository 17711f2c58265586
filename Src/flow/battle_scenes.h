// The spoken scenes of a tactical battle: the secret weapons, the disc aircraft's sighting and a
// fleet's retreat call.
#pragma once

// At battle start: no scene seen yet in this battle.
void resetSpecialScenes();
// A fleet of the player's cut down to a few small ships calls the retreat (once a battle).
void showRetreatCall();
// The first sighting of the disc aircraft.
void checkDiscAircraftSighting();
