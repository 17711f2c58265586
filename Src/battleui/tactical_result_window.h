// The tactical result window (slot 8, "戦歴"): the battle log three lines a record (the clock, the
// attacker with its weapon and shots, the target with hits and damage) over nine 18-pixel lines,
// with its scroll bar along the right edge; a click on a line scrolls the battle map to the unit
// it names.
//
// Each of the nine lines remembers the record drawn on it (kNoTacResultLine for none), so that a
// click finds its record and a new record knows whether the newest one was in view.
#pragma once

#include <string>

#include "platform/win/messages.h"

inline constexpr int kTacResultWidth = 448;
inline constexpr int kTacResultHeight = 162;
inline constexpr int kTacResultLines = 9;
inline constexpr int kTacResultLineHeight = 18;
inline constexpr WORD kNoTacResultLine = 1000;

LRESULT tacResultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the list area (the drawing DC) from the top record and maps the lines.
void paintTacResult();
// Moves the scroll position by delta records within the range; the window repaints when it moved.
void scrollTacResult(int delta);
// The map scrolls to the unit the line at y names (nothing for a line without one).
void jumpToTacResultLine(int y);

// The record drawn on a line (0-8), kNoTacResultLine for an empty line.
WORD getTacResultLineRecord(int line);
// True when the record is drawn on one of the lines.
bool isTacResultRecordShown(WORD record);
// The window's scroll bar, null while the window is closed.
HWND getTacResultScrollBar();

// The three lines of a record as they are drawn (cp932): time, attacker, target. Empty lines for a
// record that draws fewer.
struct TacResultText {
    std::string time, attacker, target;
};
TacResultText formatTacResultRecord(WORD record);
