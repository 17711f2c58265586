// The event references: numbers of the unit types, armaments, bases and commanders that the event
// scripts and the fixed story rules name, looked up again after every load and new game.
#pragma once

void resolveEventReferences();
