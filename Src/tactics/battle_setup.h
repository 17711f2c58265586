// Battle set-up: gathering the sides of a battle into the tactical troop table and placing their
// units on the tactical map.
#pragma once

#include "platform/win/types.h"

// Enters one squadron of the country into the current battle round the map point {x, y}, facing
// the heading (0-7): the squadron joins the tactical troop table and its ships take their places
// in formation.
void setupTacticalSquadron(WORD country, WORD corps, const WORD* point, WORD heading);
