// The player's side of the strategic map around the order phases: the command bar's state and the
// notices and cursor lines of the information window. The order phase's commands that open the
// shipyard's screens are shipyard/yard_commands.h.
//
// Every notice goes to the information window (slot 3) only while it exists; the cursor lines are
// kept here meanwhile, so that the window shows them when it opens.
#pragma once

#include "platform/win/types.h"

// The command bar's buttons for the day's state: while the day waits, by the view mode and the day
// step; while it runs, the running forms (a pair for "every phase" and one for the others). The
// information window is told.
void setStrCommandBarState();

// The information window's notices: its panel renewed; the cursor cell (x, y; -1, -1 for none),
// redrawn even when unchanged with force 1; the pick's route changed; the pick ended.
void updateInfoPanel();
void setInfoPanelCursor(int x, int y, int force);
void notifyInfoRouteChanged();
void notifyInfoPickEnd();

// The cursor lines: three targets' name and detail (six lines of 48 bytes) and the status line (32
// bytes), cp932, with the status line's colour. A text too long is cut at a character boundary.
// They wait here until the information window takes them (it empties them); a writer tells it
// through notifyCursorLines.
inline constexpr int kCursorLineCount = 7;
inline constexpr int kCursorStatusLine = 6;
inline constexpr int kCursorLineBytes = 48;
inline constexpr int kCursorStatusBytes = 32;
void setCursorLine(int line, const char* text);
const char* getCursorLine(int line);
void clearCursorLines();
void setCursorLineColor(DWORD color);
DWORD getCursorLineColor();
// Tells the information window when any line differs from the copy it was last told of.
void notifyCursorLines();

// The scouting direction mark highlighted under the pointer during an air scouting pick; none after
// the map was drawn afresh.
inline constexpr BYTE kNoMapHighlight = 0xFF;
BYTE getStrMapHighlight();
void setStrMapHighlight(BYTE direction);
void forgetStrMapHighlight();
