// The player's multi-selection of troops on the tactical map: the codes (in the unit reference
// list), the map position of each troop when it was picked, and the white frames marking them.
// Only troops of country 0 are selected, and either all aircraft units or all divisions.
#pragma once

#include "platform/win/types.h"

inline constexpr WORD kTacSelectionCapacity = 1000;

// Makes sure the selection's position buffer exists.
void initTacSelection();
// Empties the selection; redraw 1 repaints the view when something was selected.
void clearTacSelection(int redraw);
// Empties the selection without a redraw and frees its buffer.
void exitTacSelection();
// 1 added (its frame drawn), 0 already selected, 2 refused (a building, another country, a ship or
// submarine, or a troop of the other group than the first one selected).
[[nodiscard]] int addTacSelection(WORD country, WORD troop);
// Drops the troop; the others are kept at their current positions and every frame drawn anew.
void removeTacSelection(WORD country, WORD troop);
int checkTacSelected(WORD country, WORD troop);
WORD getTacSelectionCount();
// Every stored frame, on the drawing DC already opened.
void drawTacSelectionMarkers();
// One frame on its own opened surface, invalidated and shown at once.
void drawTacSelectionMarker(const WORD* position);
