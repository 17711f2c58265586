// Battle start and the tactical view settings: the tables a battle begins with and its music.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Prepares the tables for a new battle on tactical map n: the map, the weather, an empty tactical
// troop table and battle log, the clock at 10:00 (22:00 with the night flag, minute 0, the date
// kept) and one of the assault modes' flags: hold (4 draws in 10), wait (4 in 10), assault
// (2 in 10).
void startTacticalBattle(WORD map, WORD weather, WORD night);

// The game track of the current battle: 9 once the finale is under way; 8 at sea; 9 at the capital
// of a major power; 11 at a base with standing port facilities, else 10.
std::uint32_t getTacMusicTrack();

// The tactical view's size in 32-pixel cells: by default the main client area less a column and
// two rows; the kept size from the ini file when it is 1 to 64 cells and the window it makes fits
// the desktop (else the default). The client area becomes the view plus 16 across and 44 down,
// and the map scroll bars are made for it.
void loadTacWindowSize();
// At the battle's end: the scroll bars and command bar go, and the view size of scale 0 is kept.
void saveTacWindowState();
// After a size change of the main window: back buffer, scroll bars and side panels anew, the
// resume/pause pair from the order input outside target picking, and the whole view repainted.
void rebuildTacView(HWND window);
// Switches between view scales 0 and 1 (ProgressFlag::LargeScale set at 1) keeping the cell at the
// view's centre in the middle.
void toggleTacViewScale(HWND window);
