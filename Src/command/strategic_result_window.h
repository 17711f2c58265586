// The strategic result window (window slot 4, "戦歴"): the war record eight 18-pixel lines at a time
// over a 240-pixel list, with its scroll bar along the right edge; a click on an entry centres the
// strategic map on it.
//
// Each of the eight visible lines remembers the entry drawn on it (kNoResultLine when none), so
// that a click finds its entry and an add knows whether the newest entry is in view.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kStrResultWidth = 256;
inline constexpr int kStrResultHeight = 144;
inline constexpr int kStrResultLines = 8;
inline constexpr int kStrResultLineHeight = 18;
inline constexpr WORD kNoResultLine = 1000;

LRESULT strResultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The entry drawn on a visible line (0-7), kNoResultLine for an empty line.
WORD getStrResultLineEntry(int line);
// True when the entry is drawn on one of the visible lines.
bool isStrResultEntryShown(WORD entry);
// The window's scroll bar, null while the window is closed.
HWND getStrResultScrollBar();
// The list painted again at once (nothing while the window is closed).
void repaintStrResultWindow();
