// The player's multi-selection of troops on the tactical map.
#pragma once

// Makes sure the selection's buffer exists.
void initTacSelection();
// Empties the selection; redraw 1 repaints the marks it had.
void clearTacSelection(int redraw);
// Empties the selection and frees its buffer.
void exitTacSelection();
