// The player's commands on the strategic map around the order phases: the command bar's state.
#pragma once

// The command bar's buttons for the day's state: while the day waits, by the view mode and the day
// step; while it runs, the running forms (a pair for "every phase" and one for the others). The
// information window is told.
void setStrCommandBarState();
